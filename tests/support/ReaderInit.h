#pragma once
// Init of the reader as a host calls it, with the page preference set.
#include <cstdint>

class DrawFileImporter;
class VDStream;

// The reader's own preference list, its last entry (the pages to import) set
// to pageSelection, handed to Init with the stream.
void InitReader(DrawFileImporter& reader, VDStream* stream, int32_t pageSelection);
