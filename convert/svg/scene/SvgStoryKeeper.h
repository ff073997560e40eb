#pragma once
// Where stories that wait for their page are kept while the scene holds only
// a token for each.
#include "convert/svg/model/SvgElement.h"

#include <string>

namespace convert {

class SvgStoryKeeper {
  public:
    virtual ~SvgStoryKeeper() = default;
    // A token from which Take makes the story again.
    virtual std::string Keep(const SvgElement& story) = 0;
    virtual SvgElement Take(const std::string& token) const = 0;
};

class SvgDeliveryLog;

// A story waiting for its page stays in the delivery log; the token is where
// it lies there. Keep is asked while the log hands the story over.
class SvgLoggedStories : public SvgStoryKeeper {
  public:
    explicit SvgLoggedStories(const SvgDeliveryLog& log) : log_(log) {}
    std::string Keep(const SvgElement& story) override;
    SvgElement Take(const std::string& token) const override;

  private:
    const SvgDeliveryLog& log_;
};

} // namespace convert
