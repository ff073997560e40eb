#pragma once
// Collects the warnings the plug-in reports to the host while it lives.
#include "host/VDElement.h"

#include <string>
#include <vector>

class WarningRecorder : public ElementRecorder {
  public:
    WarningRecorder() : previous(ElementUtil::SetRecorder(this)) {}
    ~WarningRecorder() override { ElementUtil::SetRecorder(previous); }
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;

    void OnWarning(const char* text) override { texts.emplace_back(text); }

    std::vector<std::string> texts;

  private:
    ElementRecorder* previous;
};
