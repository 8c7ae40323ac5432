// Root of the layer's class tree: every object that a Variant may refer to
// derives from Object, so a reference is a real pointer with a virtual
// destructor, never an identity squeezed into an integer.
#pragma once

namespace brimo {

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;
};

}  // namespace brimo
