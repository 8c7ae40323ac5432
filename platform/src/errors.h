// Exception classes of the platform layer. Every error the grid and the
// program raise derives from EBrimoError, so one handler can catch them all.
#pragma once
#include <stdexcept>
#include <string>

namespace brimo {

class EBrimoError : public std::runtime_error {
 public:
  explicit EBrimoError(const std::string& msg) : std::runtime_error(msg) {}
};

// A stream ended early or held bytes that do not form a valid record.
class EReadError : public EBrimoError {
 public:
  explicit EReadError(const std::string& msg = "Stream read error") : EBrimoError(msg) {}
};

class EWriteError : public EBrimoError {
 public:
  explicit EWriteError(const std::string& msg = "Stream write error") : EBrimoError(msg) {}
};

// An index outside a list's bounds.
class EListError : public EBrimoError {
 public:
  explicit EListError(const std::string& msg = "List index out of bounds") : EBrimoError(msg) {}
};

// A text that does not convert to a number or a date.
class EConvertError : public EBrimoError {
 public:
  explicit EConvertError(const std::string& msg) : EBrimoError(msg) {}
};

// A variant that cannot take the asked type.
class EVariantError : public EBrimoError {
 public:
  explicit EVariantError(const std::string& msg = "Invalid variant type conversion")
      : EBrimoError(msg) {}
};

class ERegistryError : public EBrimoError {
 public:
  explicit ERegistryError(const std::string& msg) : EBrimoError(msg) {}
};

// A virtual operation that a class leaves to its descendants was called.
class EAbstractError : public EBrimoError {
 public:
  explicit EAbstractError(const std::string& msg = "Abstract Error") : EBrimoError(msg) {}
};

class EFileError : public EBrimoError {
 public:
  explicit EFileError(const std::string& msg) : EBrimoError(msg) {}
};

}  // namespace brimo
