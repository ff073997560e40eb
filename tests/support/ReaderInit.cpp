#include "support/ReaderInit.h"

#include "host/VDPreference.h"
#include "plugin/DrawFileImporter.h"

void InitReader(DrawFileImporter& reader, VDStream* stream, int32_t pageSelection) {
    VDPreferenceList* prefs = reader.GetMEPrefs();
    auto* pages = dynamic_cast<VDIntegerPreference*>(
        prefs->GetNthPreference(prefs->GetNumberOfPreferences() - 1));
    pages->SetCurrentValue(pageSelection);
    reader.Init(stream, prefs);
}
