// Writer and reader of component streams in our own tagged-value encoding
// (docs/form-stream.md). A component stream holds one root object: its class
// name, its name, its published properties that are stored and differ from
// their stream defaults, nested objects' properties as dotted names, and the
// extra properties it defines itself (DefineProperty, DefineBinaryProperty).
//
// Reading checks every tag, length and count against the bytes that remain
// and bounds the nesting of lists and collections, so malformed input raises
// EReadError and never reads outside the stream.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "persistent.h"

namespace brimo {

class Stream;
class Reader;
class Writer;

// Value tags of the encoding.
enum class ValueTag : uint8_t {
  End = 0,
  List = 1,
  Int8 = 2,
  Int16 = 3,
  Int32 = 4,
  Double = 5,
  String = 6,
  Ident = 7,
  False = 8,
  True = 9,
  Binary = 10,
  Set = 11,
  Nil = 12,
  Collection = 13
};

constexpr char kComponentSignature[5] = "BRC1";

// What the filer reads and writes as a component: Component through
// ComponentRoot, and any other object through its own adapter.
class StreamRoot {
 public:
  virtual ~StreamRoot() = default;
  virtual std::string StreamClassName() = 0;
  virtual std::string StreamName() = 0;
  virtual void SetStreamName(const std::string&) {}
  virtual PropTarget StreamTarget() = 0;
  virtual void DefineProperties(Filer&) {}
  // The reading, writing and loading states (csReadingF and its siblings).
  virtual void SetStreamState(uint16_t flags, bool on) = 0;
  // Every property was read.
  virtual void StreamLoaded() {}
};

class ComponentRoot : public StreamRoot {
 public:
  explicit ComponentRoot(Component& c) : c_(c) {}
  std::string StreamClassName() override { return c_.ClassName(); }
  std::string StreamName() override { return c_.Name(); }
  void SetStreamName(const std::string& n) override { c_.SetName(n); }
  PropTarget StreamTarget() override { return c_.Target(); }
  void DefineProperties(Filer& f) override { c_.DefineProperties(f); }
  void SetStreamState(uint16_t flags, bool on) override { c_.SetState(flags, on); }
  void StreamLoaded() override { c_.Loaded(); }

 private:
  Component& c_;
};

class Filer {
 public:
  explicit Filer(Stream& s) : stream_(s) {}
  virtual ~Filer() = default;
  Stream& GetStream() { return stream_; }
  using ReadProc = std::function<void(Reader&)>;
  using WriteProc = std::function<void(Writer&)>;
  using StreamProc = std::function<void(Stream&)>;
  // A property the object stores itself. The writer writes it when hasData;
  // the reader calls read when the stream holds a property of that name.
  virtual void DefineProperty(const std::string& name, ReadProc read, WriteProc write,
                              bool hasData) = 0;
  // The same for a property whose value is a block of bytes.
  virtual void DefineBinaryProperty(const std::string& name, StreamProc read, StreamProc write,
                                    bool hasData) = 0;
  // The object the written one inherits from (none by default); objects
  // compare their collections with it to skip what equals the ancestor.
  StreamRoot* Ancestor = nullptr;

 protected:
  Stream& stream_;
};

class Writer : public Filer {
 public:
  explicit Writer(Stream& s) : Filer(s) {}
  void DefineProperty(const std::string& name, ReadProc read, WriteProc write,
                      bool hasData) override;
  void DefineBinaryProperty(const std::string& name, StreamProc read, StreamProc write,
                            bool hasData) override;

  // The whole stream: signature, header, properties, no children.
  void WriteRoot(StreamRoot& root);
  void WriteComponent(Component& c) {
    ComponentRoot r(c);
    WriteRoot(r);
  }
  // Published properties of a target, nested objects as dotted names, then
  // the target table's own defined properties.
  void WriteProperties(PropTarget t);

  void WritePropName(const std::string& name);  // with the current prefix
  void WriteInteger(int64_t v);                 // smallest integer tag that holds it
  void WriteBoolean(bool v);
  void WriteFloat(double v);
  void WriteString(const std::string& s);
  void WriteIdent(const std::string& s);
  void WriteBinary(const std::string& bytes);
  void WriteSet(const std::vector<std::string>& names, uint32_t bits);
  void WriteListBegin() { WriteTag(ValueTag::List); }
  void WriteListEnd() { WriteTag(ValueTag::End); }
  void WriteNil() { WriteTag(ValueTag::Nil); }
  void WriteCollection(Collection& c);
  void WriteTag(ValueTag t);

 private:
  void WritePropValue(const PropInfo& p, void* obj);
  void WriteShortText(const std::string& s);
  std::string prefix_;
};

class Reader : public Filer {
 public:
  static constexpr int MaxDepth = 32;
  explicit Reader(Stream& s, int depth = 0) : Filer(s), depth_(depth) {}
  void DefineProperty(const std::string& name, ReadProc read, WriteProc write,
                      bool hasData) override;
  void DefineBinaryProperty(const std::string& name, StreamProc read, StreamProc write,
                            bool hasData) override;

  // Reads a whole stream into an existing root of the same class name.
  // The root is in the reading and loading states meanwhile; StreamLoaded
  // runs when every property was read. EReadError on malformed input.
  void ReadRoot(StreamRoot& root);
  void ReadComponent(Component& c) {
    ComponentRoot r(c);
    ReadRoot(r);
  }
  // Properties up to the End tag, into a target.
  void ReadProperties(PropTarget t);

  ValueTag NextValue();  // peeks; EReadError at the end of the stream
  ValueTag ReadTag();
  int32_t ReadInteger();
  bool ReadBoolean();
  double ReadFloat();  // integers accepted
  std::string ReadString();
  std::string ReadIdent();
  std::string ReadBinary();
  uint32_t ReadSet(const std::vector<std::string>& names);
  void ReadListBegin();
  bool EndOfList() { return NextValue() == ValueTag::End; }
  void ReadListEnd();
  void ReadCollection(Collection& c);
  void SkipValue();  // reads and drops one value
  // The depth a nested reader (a component stream inside a binary value) starts at.
  int NestedDepth() const { return depth_ + 1; }
  const std::string& CurrentName() const { return curName_; }

 private:
  void ReadProperty(PropTarget t, const std::string& name);
  void ReadPropValue(const PropInfo& p, void* obj);
  std::string ReadShortText();
  void Enter();
  void Leave() { --depth_; }
  int depth_;
  std::string curName_;  // the property name the defined properties are matched against
  bool handled_ = false;
};

// Convenience: a whole component stream as bytes, and back.
std::string SaveRootToBytes(StreamRoot& root);
void LoadRootFromBytes(StreamRoot& root, const std::string& bytes, int depth = 0);

}  // namespace brimo
