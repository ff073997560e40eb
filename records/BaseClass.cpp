/*
 * Gives BaseClass its virtual destructor's single definition, out of line.
 */
#include "records/BaseClass.h"

BaseClass::~BaseClass() = default;
