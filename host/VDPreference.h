/*
 * Declares preferences identified by a number, an integer kind with a default and a current value,
 * and a list that finds them by id.
 */
#pragma once
#include "host/VDTypes.h"

#include <vector>

class VD_EXPORT VDPreference {
  public:
    explicit VDPreference(int32_t id);
    // Virtual, so that an owner can delete a derived preference through a VDPreference pointer.
    virtual ~VDPreference();
    int32_t GetId() const { return id_; }

  private:
    int32_t id_;
};

class VD_EXPORT VDIntegerPreference : public VDPreference {
  public:
    VDIntegerPreference(int32_t defaultValue, int32_t id);
    ~VDIntegerPreference() override;
    void SetCurrentValue(int32_t value);
    int32_t GetCurrentValue() const;
    int32_t GetDefaultValue() const;

  private:
    int32_t default_;
    int32_t current_;
};

// A list of preferences; it owns them.
class VD_EXPORT VDPreferenceList {
  public:
    VDPreferenceList();
    virtual ~VDPreferenceList();
    // A copy would leave two lists owning the same pointers.
    VDPreferenceList(const VDPreferenceList&) = delete;
    VDPreferenceList& operator=(const VDPreferenceList&) = delete;

    // The list takes ownership, so pass a heap object that no other list holds.
    void Add(VDPreference* preference);
    int32_t GetNumberOfPreferences() const;
    VDPreference* GetNthPreference(int32_t n) const;
    // The first preference with that id, or null.
    VDPreference* FindPreference(int32_t id) const;

  private:
    std::vector<VDPreference*> items_;
};
