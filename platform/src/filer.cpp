#include "filer.h"
#include <cstring>
#include "errors.h"
#include "stream.h"

namespace brimo {

namespace {
const std::function<void(void*, Filer&)>* DefineOf(const PropTable* t) {
  for (; t; t = t->Parent)
    if (t->Define) return &t->Define;
  return nullptr;
}
[[noreturn]] void Bad(const std::string& what) { throw EReadError(what); }
// Runs a property's setter: one that refuses the value (a grid error, a bad
// conversion) makes the stream unreadable, not the program.
void SetGuarded(const PropInfo& p, const std::function<void()>& set) {
  try {
    set();
  } catch (const EReadError&) {
    throw;
  } catch (const std::exception& e) {
    Bad("Invalid property value for " + p.Name + ": " + e.what());
  }
}
}  // namespace

// ====================================================================== Writer
void Writer::WriteTag(ValueTag t) { stream_.WriteUInt8(static_cast<uint8_t>(t)); }

void Writer::WriteShortText(const std::string& s) {
  if (s.size() > 255) throw EWriteError("Name too long for a component stream: " + s.substr(0, 40));
  stream_.WriteUInt8(static_cast<uint8_t>(s.size()));
  stream_.WriteBytes(s);
}

void Writer::WritePropName(const std::string& name) {
  std::string full = prefix_ + name;
  if (full.empty()) throw EWriteError("Empty property name");
  WriteShortText(full);
}

void Writer::WriteInteger(int64_t v) {
  if (v >= -128 && v <= 127) {
    WriteTag(ValueTag::Int8);
    stream_.WriteUInt8(static_cast<uint8_t>(static_cast<int8_t>(v)));
  } else if (v >= -32768 && v <= 32767) {
    WriteTag(ValueTag::Int16);
    stream_.WriteInt16(static_cast<int16_t>(v));
  } else {
    WriteTag(ValueTag::Int32);
    stream_.WriteInt32(static_cast<int32_t>(v));
  }
}

void Writer::WriteBoolean(bool v) { WriteTag(v ? ValueTag::True : ValueTag::False); }
void Writer::WriteFloat(double v) {
  WriteTag(ValueTag::Double);
  stream_.WriteDouble(v);
}

void Writer::WriteString(const std::string& s) {
  WriteTag(ValueTag::String);
  stream_.WriteUInt32(static_cast<uint32_t>(s.size()));
  stream_.WriteBytes(s);
}

void Writer::WriteIdent(const std::string& s) {
  WriteTag(ValueTag::Ident);
  WriteShortText(s);
}

void Writer::WriteBinary(const std::string& bytes) {
  WriteTag(ValueTag::Binary);
  stream_.WriteUInt32(static_cast<uint32_t>(bytes.size()));
  stream_.WriteBytes(bytes);
}

void Writer::WriteSet(const std::vector<std::string>& names, uint32_t bits) {
  WriteTag(ValueTag::Set);
  for (size_t i = 0; i < names.size() && i < 32; ++i)
    if (bits & (1u << i)) WriteShortText(names[i]);
  stream_.WriteUInt8(0);
}

void Writer::WriteCollection(Collection& c) {
  WriteTag(ValueTag::Collection);
  std::string saved = prefix_;
  prefix_.clear();
  for (int i = 0; i < c.Count(); ++i) {
    WriteListBegin();
    WriteProperties(c.Items(i)->Target());
    WriteListEnd();
  }
  prefix_ = saved;
  WriteListEnd();
}

void Writer::WritePropValue(const PropInfo& p, void* obj) {
  Variant v = p.Get(obj);
  switch (p.Kind) {
    case PropKind::Integer:
      WriteInteger(v.ToInt32());
      break;
    case PropKind::Boolean:
      WriteBoolean(v.ToBoolean());
      break;
    case PropKind::Enum: {
      int o = v.ToInt32();
      if (o >= 0 && o < static_cast<int>(p.EnumNames.size()))
        WriteIdent(p.EnumNames[o]);
      else
        WriteInteger(o);
      break;
    }
    case PropKind::Set:
      WriteSet(p.EnumNames, static_cast<uint32_t>(v.ToInt32()));
      break;
    case PropKind::Float:
      WriteFloat(v.ToDouble());
      break;
    case PropKind::String:
      WriteString(v.ToString());
      break;
    default:
      break;
  }
}

void Writer::WriteProperties(PropTarget t) {
  if (!t) return;
  for (const PropInfo* p : t.Table->All()) {
    if (!p->IsStored(t.Instance)) continue;
    switch (p->Kind) {
      case PropKind::Method:
        break;
      case PropKind::Reference: {
        // By the name the property gives; a reference it cannot name (none,
        // or a component no reader could find again) is not written.
        std::string name = p->RefName ? p->RefName(t.Instance) : std::string();
        if (name.empty()) break;
        WritePropName(p->Name);
        WriteIdent(name);
        break;
      }
      case PropKind::Class: {
        PropTarget sub = p->Sub ? p->Sub(t.Instance) : PropTarget{};
        if (!sub) break;
        std::string saved = prefix_;
        prefix_ += p->Name + ".";
        WriteProperties(sub);
        prefix_ = saved;
        break;
      }
      case PropKind::Collection: {
        Collection* c = p->Coll ? p->Coll(t.Instance) : nullptr;
        if (!c) break;
        WritePropName(p->Name);
        WriteCollection(*c);
        break;
      }
      default:
        if (!p->DiffersFromDefault(t.Instance)) break;
        WritePropName(p->Name);
        WritePropValue(*p, t.Instance);
    }
  }
  if (auto* d = DefineOf(t.Table)) (*d)(t.Instance, *this);
}

void Writer::DefineProperty(const std::string& name, ReadProc, WriteProc write, bool hasData) {
  if (!hasData || !write) return;
  WritePropName(name);
  write(*this);
}

void Writer::DefineBinaryProperty(const std::string& name, StreamProc, StreamProc write,
                                  bool hasData) {
  if (!hasData || !write) return;
  MemoryStream m;
  write(m);
  WritePropName(name);
  WriteBinary(m.Bytes());
}

void Writer::WriteRoot(StreamRoot& root) {
  stream_.WriteBytes(std::string(kComponentSignature, 4));
  WriteShortText(root.StreamClassName());
  WriteShortText(root.StreamName());
  root.SetStreamState(csWritingF, true);
  try {
    PropTarget t = root.StreamTarget();
    // Published properties; the root's own DefineProperties takes the
    // place of its table's hook.
    if (t) {
      PropTable flat{t.Table->ClassName, nullptr, {}};
      for (const PropInfo* p : t.Table->All()) flat.Props.push_back(*p);
      WriteProperties(PropTarget{&flat, t.Instance});
    }
    root.DefineProperties(*this);
  } catch (...) {
    root.SetStreamState(csWritingF, false);
    throw;
  }
  root.SetStreamState(csWritingF, false);
  WriteListEnd();  // end of properties
  WriteListEnd();  // no child components
}

// ====================================================================== Reader
void Reader::Enter() {
  if (++depth_ > MaxDepth) {
    --depth_;
    Bad("Component stream nested too deeply");
  }
}

ValueTag Reader::NextValue() {
  int64_t pos = stream_.Position();
  uint8_t b = stream_.ReadUInt8();
  stream_.SetPosition(pos);
  if (b > static_cast<uint8_t>(ValueTag::Collection))
    Bad("Invalid property value (unknown value tag)");
  return static_cast<ValueTag>(b);
}

ValueTag Reader::ReadTag() {
  uint8_t b = stream_.ReadUInt8();
  if (b > static_cast<uint8_t>(ValueTag::Collection))
    Bad("Invalid property value (unknown value tag)");
  return static_cast<ValueTag>(b);
}

std::string Reader::ReadShortText() {
  uint8_t n = stream_.ReadUInt8();
  return stream_.ReadBytes(n);
}

int32_t Reader::ReadInteger() {
  switch (ReadTag()) {
    case ValueTag::Int8:
      return static_cast<int8_t>(stream_.ReadUInt8());
    case ValueTag::Int16:
      return stream_.ReadInt16();
    case ValueTag::Int32:
      return stream_.ReadInt32();
    default:
      Bad("Invalid property value (integer expected)");
  }
}

bool Reader::ReadBoolean() {
  ValueTag t = ReadTag();
  if (t == ValueTag::True) return true;
  if (t == ValueTag::False) return false;
  Bad("Invalid property value (Boolean expected)");
}

double Reader::ReadFloat() {
  ValueTag t = NextValue();
  if (t == ValueTag::Double) {
    ReadTag();
    return stream_.ReadDouble();
  }
  if (t == ValueTag::Int8 || t == ValueTag::Int16 || t == ValueTag::Int32) return ReadInteger();
  Bad("Invalid property value (number expected)");
}

std::string Reader::ReadString() {
  ValueTag t = ReadTag();
  if (t == ValueTag::Ident) return ReadShortText();
  if (t != ValueTag::String) Bad("Invalid property value (string expected)");
  uint32_t n = stream_.ReadUInt32();
  return stream_.ReadBytes(n);  // checked against what remains
}

std::string Reader::ReadIdent() {
  ValueTag t = ReadTag();
  if (t == ValueTag::Ident) return ReadShortText();
  if (t == ValueTag::False) return "False";
  if (t == ValueTag::True) return "True";
  if (t == ValueTag::Nil) return "nil";
  Bad("Invalid property value (identifier expected)");
}

std::string Reader::ReadBinary() {
  if (ReadTag() != ValueTag::Binary) Bad("Invalid property value (binary expected)");
  uint32_t n = stream_.ReadUInt32();
  return stream_.ReadBytes(n);
}

uint32_t Reader::ReadSet(const std::vector<std::string>& names) {
  if (ReadTag() != ValueTag::Set) Bad("Invalid property value (set expected)");
  uint32_t bits = 0;
  for (int guard = 0;; ++guard) {
    if (guard > 256) Bad("Invalid property value (set too long)");
    std::string n = ReadShortText();
    if (n.empty()) break;
    bool found = false;
    for (size_t i = 0; i < names.size() && i < 32; ++i)
      if (SameText(names[i], n)) {
        bits |= 1u << i;
        found = true;
        break;
      }
    if (!found) Bad("Invalid property value (unknown set member " + n + ")");
  }
  return bits;
}

void Reader::ReadListBegin() {
  if (ReadTag() != ValueTag::List) Bad("Invalid property value (list expected)");
}

void Reader::ReadListEnd() {
  if (ReadTag() != ValueTag::End) Bad("Invalid property value (end of list expected)");
}

void Reader::SkipValue() {
  switch (ReadTag()) {
    case ValueTag::End:
      Bad("Invalid property value (unexpected end marker)");
    case ValueTag::List:
      Enter();
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      Leave();
      break;
    case ValueTag::Int8:
      stream_.ReadBytes(1);
      break;
    case ValueTag::Int16:
      stream_.ReadBytes(2);
      break;
    case ValueTag::Int32:
      stream_.ReadBytes(4);
      break;
    case ValueTag::Double:
      stream_.ReadBytes(8);
      break;
    case ValueTag::String:
    case ValueTag::Binary: {
      uint32_t n = stream_.ReadUInt32();
      stream_.ReadBytes(n);
      break;
    }
    case ValueTag::Ident:
      ReadShortText();
      break;
    case ValueTag::False:
    case ValueTag::True:
    case ValueTag::Nil:
      break;
    case ValueTag::Set:
      for (int guard = 0; !ReadShortText().empty(); ++guard)
        if (guard > 256) Bad("Invalid property value (set too long)");
      break;
    case ValueTag::Collection:
      Enter();
      while (!EndOfList()) {
        ReadListBegin();
        for (std::string n = ReadShortText(); !n.empty(); n = ReadShortText()) SkipValue();
      }
      ReadListEnd();
      Leave();
      break;
  }
}

void Reader::ReadCollection(Collection& c) {
  if (ReadTag() != ValueTag::Collection) Bad("Invalid property value (collection expected)");
  Enter();
  c.Clear();
  while (!EndOfList()) {
    ReadListBegin();
    CollectionItem* item = c.Add();
    ReadProperties(item->Target());
  }
  ReadListEnd();
  Leave();
}

void Reader::ReadPropValue(const PropInfo& p, void* obj) {
  Variant v;
  switch (p.Kind) {
    case PropKind::Integer:
      v = Variant::FromInteger(ReadInteger());
      break;
    case PropKind::Boolean:
      v = Variant::FromBoolean(ReadBoolean());
      break;
    case PropKind::Enum: {
      ValueTag t = NextValue();
      int ord = -1;
      if (t == ValueTag::Int8 || t == ValueTag::Int16 || t == ValueTag::Int32)
        ord = ReadInteger();
      else {
        std::string id = ReadIdent();
        for (size_t i = 0; i < p.EnumNames.size(); ++i)
          if (SameText(p.EnumNames[i], id)) {
            ord = static_cast<int>(i);
            break;
          }
      }
      if (ord < 0 || ord >= static_cast<int>(p.EnumNames.size()))
        Bad("Invalid property value for " + p.Name);
      v = Variant::FromInteger(ord);
      break;
    }
    case PropKind::Set:
      v = Variant::FromInteger(static_cast<int32_t>(ReadSet(p.EnumNames)));
      break;
    case PropKind::Float:
      v = Variant::FromDouble(ReadFloat());
      break;
    case PropKind::String:
      v = Variant::FromString(ReadString());
      break;
    case PropKind::Collection: {
      Collection* c = p.Coll ? p.Coll(obj) : nullptr;
      if (!c) Bad("Invalid property value for " + p.Name);
      ReadCollection(*c);
      return;
    }
    case PropKind::Reference: {
      if (!p.SetRefName) Bad("Property " + p.Name + " cannot be read from a stream");
      std::string name;
      if (NextValue() == ValueTag::Nil)
        ReadTag();
      else if (NextValue() == ValueTag::Ident)
        name = ReadIdent();
      else
        Bad("Invalid property value for " + p.Name + " (component name expected)");
      SetGuarded(p, [&] { p.SetRefName(obj, name); });
      return;
    }
    default:
      Bad("Property " + p.Name + " cannot be read from a stream");
  }
  if (p.Set) SetGuarded(p, [&] { p.Set(obj, v); });
}

void Reader::ReadProperty(PropTarget t, const std::string& name) {
  // Walk the dotted path through nested objects.
  PropTarget cur = t;
  size_t start = 0;
  for (int guard = 0; guard < MaxDepth; ++guard) {
    size_t dot = name.find('.', start);
    std::string part =
        name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    const PropInfo* p = cur.Table->Find(part);
    if (dot == std::string::npos || !p || p->Kind != PropKind::Class) {
      if (p && dot == std::string::npos && p->Kind != PropKind::Class &&
          p->Kind != PropKind::Method && (p->Kind != PropKind::Reference || p->SetRefName)) {
        ReadPropValue(*p, cur.Instance);
        return;
      }
      // Not published: the object's own definitions may know the rest.
      if (auto* d = DefineOf(cur.Table)) {
        std::string saved = curName_;
        bool savedHandled = handled_;
        curName_ = name.substr(start);
        handled_ = false;
        (*d)(cur.Instance, *this);
        bool h = handled_;
        curName_ = saved;
        handled_ = savedHandled;
        if (h) return;
      }
      Bad("Property " + name + " does not exist");
    }
    PropTarget sub = p->Sub ? p->Sub(cur.Instance) : PropTarget{};
    if (!sub) Bad("Property " + name + " does not exist");
    cur = sub;
    start = dot + 1;
  }
  Bad("Property name nested too deeply");
}

void Reader::ReadProperties(PropTarget t) {
  Enter();
  for (;;) {
    // A property list holds names (a length byte first) up to the End
    // tag: a zero byte.
    std::string name = ReadShortText();
    if (name.empty()) break;
    if (!t) {
      SkipValue();
      continue;
    }
    try {
      ReadProperty(t, name);
    } catch (const EReadError&) {
      throw;
    } catch (const std::exception& e) {
      // An object that refuses what the stream asks of it (a position
      // outside a grid, a bad count) makes the stream unreadable.
      Bad("Invalid property value for " + name + ": " + e.what());
    }
  }
  Leave();
}

void Reader::DefineProperty(const std::string& name, ReadProc read, WriteProc, bool) {
  if (handled_ || !read || !SameText(name, curName_)) return;
  handled_ = true;
  read(*this);
}

void Reader::DefineBinaryProperty(const std::string& name, StreamProc read, StreamProc, bool) {
  if (handled_ || !read || !SameText(name, curName_)) return;
  handled_ = true;
  MemoryStream m(ReadBinary());
  read(m);
}

void Reader::ReadRoot(StreamRoot& root) {
  std::string sig = stream_.ReadBytes(4);
  if (sig != std::string(kComponentSignature, 4)) Bad("Invalid stream format");
  std::string cls = ReadShortText();
  if (!SameText(cls, root.StreamClassName())) Bad("Invalid stream format (class " + cls + ")");
  std::string name = ReadShortText();
  root.SetStreamState(csReadingF | csLoadingF, true);
  try {
    root.SetStreamName(name);
    PropTarget t = root.StreamTarget();
    PropTable flat{t ? t.Table->ClassName : std::string(), nullptr, {}};
    if (t)
      for (const PropInfo* p : t.Table->All()) flat.Props.push_back(*p);
    // The root's own DefineProperties takes the place of its table's hook.
    flat.Define = [&root](void*, Filer& f) { root.DefineProperties(f); };
    static int dummy;
    PropTarget ft{&flat, t ? t.Instance : &dummy};
    ReadProperties(ft);
    if (!EndOfList()) Bad("Invalid stream format (child components are not supported)");
    ReadListEnd();
  } catch (...) {
    root.SetStreamState(csReadingF, false);
    try {
      root.StreamLoaded();
    } catch (...) {}
    root.SetStreamState(csLoadingF, false);
    throw;
  }
  root.SetStreamState(csReadingF, false);
  root.StreamLoaded();
  root.SetStreamState(csLoadingF, false);
}

std::string SaveRootToBytes(StreamRoot& root) {
  MemoryStream m;
  Writer w(m);
  w.WriteRoot(root);
  return m.Bytes();
}

void LoadRootFromBytes(StreamRoot& root, const std::string& bytes, int depth) {
  MemoryStream m(bytes);
  Reader r(m, depth);
  r.ReadRoot(root);
}

}  // namespace brimo
