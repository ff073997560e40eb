#pragma once
// The tables' index: the flat open table both sides share (base/FlatIndex.h).
#include "base/FlatIndex.h"

using base::FlatIndex;
