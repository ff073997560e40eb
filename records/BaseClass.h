#pragma once
// Root of every model class. Model objects own what they point to and copy
// deeply; the only virtual operation they share is the destructor.
class BaseClass {
  public:
    BaseClass() = default;
    BaseClass(const BaseClass&) = default;
    BaseClass& operator=(const BaseClass&) = default;
    virtual ~BaseClass();
};

// A point in points.
struct Point2D {
    double x = 0.0;
    double y = 0.0;
};
