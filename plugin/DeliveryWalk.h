#pragma once
// The pieces of the element walk behind GetPublication and GetNextElement.
#include <cstdint>
#include <string>

class DrawFileImporter;
class Element;

// The next element of the walk (layers, guides, stories, spreads with their
// contents, text flows, blends), or null once everything has been handed out.
// Exceptions pass to the caller; a damaged record as the stream's read error.
Element* NextWalkElement(DrawFileImporter* reader);

// The name of the page whose list starts at `position`: the page record's
// name, or "Page " and the running page number.
std::string PageNameAt(DrawFileImporter* reader, uint32_t position);

// Gives back what a file holds while its elements are delivered: the stream
// buffer (and the expanded stream of a compressed document), the temporary
// file, and the parser's remaining records. Runs at most once per file
// (walkEnded); later calls do nothing.
void ReleaseWalkResources(DrawFileImporter* reader);

// For the reader's destructor: gives back what a walk that never reached its
// end still holds (as ReleaseWalkResources), and deletes the parser.
void ReleaseUnfinishedWalk(DrawFileImporter* reader);
