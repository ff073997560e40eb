/*
 * Turns the log's current place into a token of raw bytes, possibly with zeros among them, and
 * later copies the place back out to reread the story.
 */
#include "convert/svg/scene/SvgStoryKeeper.h"

#include "convert/svg/scene/SvgDeliveryLog.h"

#include <cstring>

namespace convert {

std::string SvgLoggedStories::Keep(const SvgElement&) {
    SvgDeliveryLog::Place place = log_.Current();
    return std::string(reinterpret_cast<const char*>(&place), sizeof place);
}

SvgElement SvgLoggedStories::Take(const std::string& token) const {
    SvgDeliveryLog::Place place;
    std::memcpy(&place, token.data(), sizeof place);
    return log_.ReadAt(place);
}

} // namespace convert
