/*
 * Turns a call's arguments into a SOAP envelope and a reply's XML back into typed values, guided
 * by the type descriptions and the registries rather than by the XML. BuildSoapRequest checks the
 * arguments against the method and hands them to a TWriter, which descends through records and
 * arrays and declares the namespaces it met at the very end. ParseSoapResponse loads the reply,
 * raises a fault if there is one, and lets a single TReader read the out parameters and the
 * result. The writer and the reader both handle the literal and the encoded style, so a change to
 * one side usually needs its counterpart on the other.
 */
#include "platform/net/SoapEnvelope.h"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace vs::soap {

namespace {

const char* const kSoap12EnvNamespace = "http://www.w3.org/2003/05/soap-envelope";

// The view points into the name passed in ("soap:Body" gives "Body"), so it lasts only as long as
// the document that owns that name.
std::string_view LocalName(const char* qname) {
  std::string_view n(qname);
  const size_t c = n.find(':');
  return c == std::string_view::npos ? n : n.substr(c + 1);
}

std::string_view PrefixOf(const char* qname) {
  std::string_view n(qname);
  const size_t c = n.find(':');
  return c == std::string_view::npos ? std::string_view() : n.substr(0, c);
}

// The namespace bound to a prefix ("" for the default namespace) at a node.
std::string ResolvePrefix(pugi::xml_node node, std::string_view prefix) {
  // The walk starts at the node itself and goes towards the root, so the nearest declaration wins
  // over an outer one. An unbound prefix gives "", the same as no namespace.
  const std::string attr = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
  for (pugi::xml_node n = node; n; n = n.parent())
    if (auto a = n.attribute(attr.c_str())) return a.value();
  return {};
}

std::string NamespaceOfNode(pugi::xml_node node) { return ResolvePrefix(node, PrefixOf(node.name())); }

// Matches by namespace and not by the prefix the peer happened to choose. An attribute without a
// prefix is in no namespace, even under a default one, so it matches only when ns is empty.
pugi::xml_attribute FindAttr(pugi::xml_node node, std::string_view ns, std::string_view local) {
  for (auto a : node.attributes()) {
    if (LocalName(a.name()) != local) continue;
    const std::string_view p = PrefixOf(a.name());
    // A declaration such as xmlns:type has the local name "type" too, but it binds a prefix and is
    // not an attribute of that name.
    if (p == "xmlns") continue;
    if (ns.empty() ? p.empty() : (!p.empty() && ResolvePrefix(node, p) == ns)) return a;
  }
  return {};
}

// Joins the node's own text and CDATA pieces, since a value may be split across several; text
// inside child elements is left out. A null node gives "", which lets RaiseFault pass the result
// of a failed lookup straight in.
std::string TextOf(pugi::xml_node node) {
  std::string s;
  for (auto c : node.children())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
  return s;
}

std::string Trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

std::string FormatDouble(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d < 0 ? "-INF" : "INF";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

// The whole trimmed text must be one number in the range of T: "", "12a" and, for int32_t,
// "2147483648" throw. from_chars takes no leading plus although XML Schema allows one, so it is
// dropped first and "+7" reads as 7.
template <typename T>
T ParseInteger(const std::string& raw, const char* what) {
  std::string s = Trimmed(raw);
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  T v{};
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
    throw ESOAPError("Invalid " + std::string(what) + " value \"" + raw + "\"");
  return v;
}

// Like ParseInteger, it refuses leftovers and values out of range: "1,5" stops at the comma and
// throws, and so does "1e999". The XML Schema names of the infinities and NaN are handled before
// the number parser sees them.
double ParseDouble(const std::string& raw) {
  const std::string s = Trimmed(raw);
  if (s == "INF" || s == "+INF") return HUGE_VAL;
  if (s == "-INF") return -HUGE_VAL;
  if (s == "NaN") return std::nan("");
  double v = 0;
  const char* b = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
  auto r = std::from_chars(b, s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
    throw ESOAPError("Invalid double value \"" + raw + "\"");
  return v;
}

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes make four characters of six bits each: "Man" is 4D 61 6E, which splits into 19, 22,
// 5 and 46 and gives "TWFu".
std::string Base64Encode(const std::string& in) {
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(in[i]) << 16) |
                       (static_cast<unsigned char>(in[i + 1]) << 8) | static_cast<unsigned char>(in[i + 2]);
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += kBase64[(v >> 6) & 63];
    out += kBase64[v & 63];
  }
  // One or two bytes are left over. The missing bits count as zero and "=" fills the group to four
  // characters: "M" gives "TQ==" and "Ma" gives "TWE=".
  if (i < in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += i + 1 < in.size() ? kBase64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Collects six bits per character and emits a byte as soon as eight are there. For "TQ==", 19 and
// 16 make 1232 in twelve bits; shifted right by four that is 77, "M", and the four spare bits are
// dropped. Whitespace is skipped because peers break long values into lines.
std::string Base64Decode(const std::string& in) {
  std::string out;
  unsigned acc = 0;
  int bits = 0, pad = 0;
  for (const char ch : in) {
    if (std::isspace(static_cast<unsigned char>(ch))) continue;
    if (ch == '=') {
      ++pad;
      continue;
    }
    // Once padding has been seen, a further data character is refused. strchr also finds the
    // terminating zero of the alphabet, so a zero byte has to be tested for separately.
    const char* p = pad ? nullptr : std::strchr(kBase64, ch);
    if (!p || ch == '\0') throw ESOAPError("Invalid base64Binary value");
    acc = (acc << 6) | static_cast<unsigned>(p - kBase64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  if (pad > 2) throw ESOAPError("Invalid base64Binary value");
  return out;
}

// Takes just the four XML Schema spellings, in lower case; "True" or an empty text throws.
bool ParseBoolean(const std::string& raw) {
  const std::string s = Trimmed(raw);
  if (s == "true" || s == "1") return true;
  if (s == "false" || s == "0") return false;
  throw ESOAPError("Invalid boolean value \"" + raw + "\"");
}

// ---------------------------------------------------------------- writing

class TWriter {
 public:
  // A writer builds one envelope in one style. The xsi and xsd prefixes are declared for both
  // styles, because nil marks and variant types need them in literal messages too; soapenc appears
  // only in encoded ones, which is why Prefix hands it out only then.
  TWriter(bool encoded) : encoded_(encoded) {
    auto decl = doc_.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    envelope_ = doc_.append_child("soap:Envelope");
    envelope_.append_attribute("xmlns:soap") = kSoapEnvNamespace;
    envelope_.append_attribute("xmlns:xsi") = kXsiNamespace;
    envelope_.append_attribute("xmlns:xsd") = kXsdNamespace;
    if (encoded_) envelope_.append_attribute("xmlns:soapenc") = kSoapEncNamespace;
    body_ = envelope_.append_child("soap:Body");
  }

  pugi::xml_node Body() const { return body_; }

  // The namespaces in use are known only once the body is written, so their declarations are added
  // to the envelope here. Call it once and last: a second call would append them again. Raw format
  // adds no indentation between the elements.
  std::string Finish() {
    for (auto& [uri, prefix] : prefixes_)
      envelope_.append_attribute(("xmlns:" + prefix).c_str()) = uri.c_str();
    std::ostringstream out;
    doc_.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
  }

  // Asking for a name also registers its namespace for declaration in Finish. No default namespace
  // is ever declared, so a bare local name is in no namespace.
  std::string QName(const std::string& uri, const std::string& local) {
    const std::string p = Prefix(uri);
    return p.empty() ? local : p + ":" + local;
  }

  pugi::xml_node Child(pugi::xml_node parent, const std::string& uri, const std::string& local) {
    return parent.append_child(QName(uri, local).c_str());
  }

  void Nil(pugi::xml_node el) { el.append_attribute("xsi:nil") = "true"; }

  void TypeAttr(pugi::xml_node el, const TTypeInfo& type) {
    std::string uri, name;
    // An unregistered type goes out under its bare name; the URI is cleared so that nothing left
    // by the failed lookup turns into a prefix.
    if (!RemClassRegistry().InfoToURI(type, uri, name)) {
      uri.clear();
      name = type.Name;
    }
    el.append_attribute("xsi:type") = QName(uri, name).c_str();
  }

  // Fills an element with a value that is not an absent object.
  void Value(pugi::xml_node el, const TTypeInfo& declared, const TSoapValue& v,
             const std::string& itemName, const std::string& itemNs) {
    // The kind of the value picks the branch, and the declared type is cast to match, so the two
    // must agree. Callers test IsNull first, as several branches dereference the object they get.
    // The item name and namespace matter to arrays only.
    switch (v.Kind()) {
      case TSoapKind::None: return;
      case TSoapKind::String: Text(el, declared, v.AsString()); return;
      case TSoapKind::Int32: Text(el, declared, std::to_string(v.AsInt32())); return;
      case TSoapKind::Int64: Text(el, declared, std::to_string(v.AsInt64())); return;
      case TSoapKind::Double: Text(el, declared, FormatDouble(v.AsDouble())); return;
      case TSoapKind::Boolean: Text(el, declared, v.AsBoolean() ? "true" : "false"); return;
      case TSoapKind::DateTime: Text(el, declared, v.AsDateTime()->NativeToXS()); return;
      case TSoapKind::Decimal: Text(el, declared, v.AsDecimal()->DecimalString()); return;
      case TSoapKind::Enum: {
        // An enumeration travels as its text, not its number: with the values "A" and "B", ordinal
        // 1 writes "B" and ordinal 2 throws instead of reading past the list.
        const auto& e = static_cast<const TEnumType&>(declared);
        const int ord = v.AsEnum();
        if (ord < 0 || ord >= static_cast<int>(e.Values.size()))
          throw ESOAPError("Ordinal " + std::to_string(ord) + " out of range of " + e.Name);
        Text(el, declared, e.Values[static_cast<size_t>(ord)]);
        return;
      }
      case TSoapKind::Variant: {
        // The declared type says nothing about what a variant holds, so its xsi:type is written in
        // the literal style too. A content that none of the tests below matches keeps the initial
        // settings and goes out as an empty string.
        const auto& var = v.AsVariant();
        TSoapKind k = TSoapKind::String;
        std::string text;
        if (auto* b = std::get_if<bool>(&var)) {
          k = TSoapKind::Boolean;
          text = *b ? "true" : "false";
        } else if (auto* i = std::get_if<int64_t>(&var)) {
          // The smaller kind is used where the number fits 32 bits: 5 is sent as Int32, 3000000000
          // as Int64.
          k = (*i >= INT32_MIN && *i <= INT32_MAX) ? TSoapKind::Int32 : TSoapKind::Int64;
          text = std::to_string(*i);
        } else if (auto* d = std::get_if<double>(&var)) {
          k = TSoapKind::Double;
          text = FormatDouble(*d);
        } else if (auto* s = std::get_if<std::string>(&var)) {
          text = *s;
        }
        el.append_attribute("xsi:type") = (std::string("xsd:") + XsdNameOf(k)).c_str();
        if (!text.empty()) el.text() = text.c_str();
        return;
      }
      case TSoapKind::Record: Record(el, declared, *v.AsRecord()); return;
      case TSoapKind::Array: Array(el, declared, v.Items(), itemName, itemNs); return;
      case TSoapKind::Binary:
        if (encoded_) el.append_attribute("xsi:type") = "xsd:base64Binary";
        if (!v.AsBinary().empty()) el.text() = Base64Encode(v.AsBinary()).c_str();
        return;
    }
  }

  // Writes the members in their declared order under an existing element, calling Value again for
  // nested ones. Which members appear depends on three states: unspecified ones are left out, null
  // ones become nil if nillable and are otherwise left out, and the rest are written.
  void Record(pugi::xml_node el, const TTypeInfo& declared, const TRemotable& rec) {
    const TRecordType& actual = rec.Type();
    if (encoded_) {
      TypeAttr(el, actual);
    } else if (&actual != &declared) {
      // In the literal style a type is stated only when the object's registered name differs from
      // the declared one, so that the receiver can tell a derived type. Two descriptions with the
      // same name need no mark, and an unregistered type has no name to send.
      std::string au, an, du, dn;
      const bool a = RemClassRegistry().InfoToURI(actual, au, an);
      const bool d = RemClassRegistry().InfoToURI(declared, du, dn);
      if (a && (!d || au != du || an != dn)) TypeAttr(el, actual);
    }
    const std::string ns = encoded_ ? std::string() : NamespaceOf(actual);
    const auto& members = rec.Members();
    for (size_t i = 0; i < members.size(); ++i) {
      if (!rec.IsSpecified(i)) continue;
      const TMemberInfo& m = members[i];
      const TSoapValue& v = rec.Get(i);
      const std::string mns = (m.Flags & IS_UNQL) ? std::string() : ns;
      if (m.Flags & IS_ATTR) {
        // An attribute holds only simple text, so nulls, records and arrays are passed over.
        if (v.IsNull() || v.Kind() == TSoapKind::Record || v.Kind() == TSoapKind::Array) continue;
        // A scratch element in its own document lets Value do the formatting; only its text is
        // kept, so an xsi:type set on it does not reach the envelope.
        pugi::xml_document tmp;
        auto holder = tmp.append_child("x");
        Value(holder, *m.Type, v, {}, {});
        el.append_attribute(m.Name.c_str()) = TextOf(holder).c_str();
        continue;
      }
      if (v.IsNull()) {
        if (m.IsNillable()) Nil(Child(el, mns, m.Name));
        continue;
      }
      if (v.Kind() == TSoapKind::Array) {
        const auto& list = static_cast<const TListType&>(*m.Type);
        const std::string itemName = RemClassRegistry().ArrayItemName(actual, m);
        std::string itemNs = encoded_ ? std::string() : NamespaceOf(list);
        // Items take the namespace of the list type and, where it has none, that of the member.
        if (!encoded_ && itemNs.empty()) itemNs = mns;
        // An unbounded member has no wrapper: the values 1 and 2 become two sibling elements, both
        // with the member's name, and an empty list writes nothing. ReadRecord collects them the
        // same way.
        if (m.Flags & IS_UNBD) {
          for (const auto& item : v.Items()) Item(el, *list.Element, item, mns, m.Name);
          continue;
        }
        Value(Child(el, mns, m.Name), *m.Type, v, itemName, itemNs);
        continue;
      }
      Value(Child(el, mns, m.Name), *m.Type, v, {}, {});
    }
  }

  // In the encoded style the element states its item type and length, for instance "ns1:name[3]"
  // for three items, so the count has to match the elements written below it. Encoded items carry
  // no namespace, and without a given name they are called "item".
  void Array(pugi::xml_node el, const TTypeInfo& declared, const std::vector<TSoapValue>& items,
             const std::string& itemName, const std::string& itemNs) {
    const auto& list = static_cast<const TListType&>(declared);
    if (encoded_) {
      std::string uri, name;
      if (!RemClassRegistry().InfoToURI(*list.Element, uri, name)) name = list.Element->Name;
      el.append_attribute("xsi:type") = "soapenc:Array";
      el.append_attribute("soapenc:arrayType") =
          (QName(uri, name) + "[" + std::to_string(items.size()) + "]").c_str();
    }
    const std::string name = itemName.empty() ? std::string("item") : itemName;
    for (const auto& item : items) Item(el, *list.Element, item, encoded_ ? std::string() : itemNs, name);
  }

  // A null item is still written, as a nil element, so the later items keep their positions and
  // the announced length stays true.
  void Item(pugi::xml_node parent, const TTypeInfo& type, const TSoapValue& item,
            const std::string& ns, const std::string& name) {
    auto el = Child(parent, ns, name);
    if (item.IsNull()) {
      Nil(el);
      return;
    }
    Value(el, type, item, {}, {});
  }

 private:
  // Prefixes are numbered by first use: the first new namespace gets "ns1", the next "ns2", and a
  // repeated one gets its earlier prefix back. The fixed prefixes are returned before the list is
  // searched, since the constructor has declared them already.
  std::string Prefix(const std::string& uri) {
    if (uri.empty()) return {};
    if (uri == kXsdNamespace) return "xsd";
    if (uri == kSoapEncNamespace && encoded_) return "soapenc";
    for (auto& [u, p] : prefixes_)
      if (u == uri) return p;
    prefixes_.emplace_back(uri, "ns" + std::to_string(prefixes_.size() + 1));
    return prefixes_.back().second;
  }

  // An empty text leaves the element empty but present, which the reader takes as "".
  void Text(pugi::xml_node el, const TTypeInfo& declared, const std::string& text) {
    if (encoded_) TypeAttr(el, declared);
    if (!text.empty()) el.text() = text.c_str();
  }

  bool encoded_;
  pugi::xml_document doc_;
  // Both are handles into doc_ and own nothing themselves.
  pugi::xml_node envelope_, body_;
  // Pairs of namespace and prefix in order of first use; the size of the list gives the next
  // number, so entries must not be removed.
  std::vector<std::pair<std::string, std::string>> prefixes_;
};

// ---------------------------------------------------------------- reading

class TReader {
 public:
  // One reader serves one whole reply, because the reference index and the set of reached elements
  // must span its parameters and its result. The document must outlive the reader, whose index
  // keys point into the document's text.
  explicit TReader(pugi::xml_node body) : body_(body) {}

  bool IsNil(pugi::xml_node n) const {
    auto a = FindAttr(n, kXsiNamespace, "nil");
    return a && (std::strcmp(a.value(), "true") == 0 || std::strcmp(a.value(), "1") == 0);
  }

  // Follows an encoded multi-reference (href="#id") to the element that holds the value. The
  // ids are indexed once per reply (the first element of an id wins, as a walk in document order
  // finds it), and each element is reached by one reference at most: a reply whose references
  // share elements would be read as many times over as it has paths to them, a few kilobytes
  // growing into gigabytes, while a tree-shaped reply never needs a second one.
  pugi::xml_node Deref(pugi::xml_node n) {
    // A reference may lead to an element that is itself a reference. A chain of 31 is followed;
    // one of 32 is refused. An element without href, or whose href does not start with "#", is
    // returned as it is.
    for (int hops = 0; hops < 32; ++hops) {
      auto href = n.attribute("href");
      if (!href || href.value()[0] != '#') return n;
      const char* id = href.value() + 1;
      // The index is built at the first reference, so replies without any do not pay for the walk.
      if (!indexed_) Index();
      auto it = ids_.find(std::string_view(id));
      if (it == ids_.end()) throw ESOAPError(std::string("Unresolved reference #") + id);
      // The node's address identifies the element whatever path led to it. The same test stops a
      // cycle, as its second visit fails here.
      if (!reached_.insert(it->second.internal_object()).second)
        throw ESOAPError(std::string("Reply refused: the element #") + id + " is referred to more than once");
      n = it->second;
    }
    throw ESOAPError("Reference chain too long");
  }

  // The attribute's value is itself a qualified name, so its prefix is resolved from the element
  // that carries it. Null means that no type was stated.
  const TTypeInfo* XsiType(pugi::xml_node n) const {
    auto a = FindAttr(n, kXsiNamespace, "type");
    if (!a) return nullptr;
    const std::string uri = ResolvePrefix(n, PrefixOf(a.value()));
    return RemClassRegistry().URIToInfo(uri, LocalName(a.value()));
  }

  // Reads a node as the declared type and calls itself for array items and record members. The
  // depth limit keeps a deeply nested reply from exhausting the stack, and the guard lowers the
  // count again on every way out, exceptions included.
  TSoapValue Read(pugi::xml_node node, const TTypeInfo& declared) {
    if (++depth_ > 200) throw ESOAPError("Reply nested too deeply");
    struct TDepth {
      int& d;
      ~TDepth() { --d; }
    } guard{depth_};
    if (IsNil(node)) return TSoapValue::Zero(declared.ValueKind);
    pugi::xml_node n = Deref(node);
    // Nil is tested on both sides of the reference, since either the referring element or its
    // target may carry the mark.
    if (IsNil(n)) return TSoapValue::Zero(declared.ValueKind);
    switch (declared.ValueKind) {
      case TSoapKind::None: return TSoapValue();
      // Strings keep their surrounding whitespace, which belongs to the value; the numeric,
      // boolean, date and enumeration branches trim it.
      case TSoapKind::String: return TSoapValue::String(TextOf(n));
      case TSoapKind::Int32: return TSoapValue::Int32(ParseInteger<int32_t>(TextOf(n), "int"));
      case TSoapKind::Int64: return TSoapValue::Int64(ParseInteger<int64_t>(TextOf(n), "long"));
      case TSoapKind::Double: return TSoapValue::Double(ParseDouble(TextOf(n)));
      case TSoapKind::Boolean: return TSoapValue::Boolean(ParseBoolean(TextOf(n)));
      case TSoapKind::DateTime:
        return TSoapValue::DateTime(
            std::make_unique<TXSDateTime>(TXSDateTime::FromXSString(Trimmed(TextOf(n)))));
      case TSoapKind::Decimal:
        return TSoapValue::Decimal(std::make_unique<TXSDecimal>(Trimmed(TextOf(n))));
      case TSoapKind::Enum: {
        const auto& e = static_cast<const TEnumType&>(declared);
        const std::string text = Trimmed(TextOf(n));
        const int ord = e.Ordinal(text);
        // An unknown text is refused instead of being mapped to some default value.
        if (ord < 0) throw ESOAPError("\"" + text + "\" is not a value of " + XmlNameOf(e));
        return TSoapValue::Enum(ord);
      }
      case TSoapKind::Variant: return TSoapValue::Variant(ReadVariant(n));
      case TSoapKind::Binary: return TSoapValue::Binary(Base64Decode(TextOf(n)));
      case TSoapKind::Record: return TSoapValue::Record(ReadRecord(n, declared));
      case TSoapKind::Array: {
        const auto& list = static_cast<const TListType&>(declared);
        std::vector<TSoapValue> items;
        // Each child element counts as an item whatever its name, so peers may name the items as
        // they like; text between them is skipped.
        for (auto c : n.children())
          if (c.type() == pugi::node_element) items.push_back(Read(c, *list.Element));
        return TSoapValue::Array(std::move(items));
      }
    }
    return TSoapValue();
  }

 private:
  // The stated xsi:type decides the content. Without one, or with one that is not a simple type,
  // the text is kept as a string, as are simple types not listed here. Both integer kinds are held
  // as 64 bits.
  TSoapVariant ReadVariant(pugi::xml_node n) const {
    const TTypeInfo* t = XsiType(n);
    const std::string text = TextOf(n);
    if (!t || t->Kind != TTypeKind::Simple) return text;
    switch (t->ValueKind) {
      case TSoapKind::Boolean: return ParseBoolean(text);
      case TSoapKind::Int32:
      case TSoapKind::Int64: return ParseInteger<int64_t>(text, "integer");
      case TSoapKind::Double: return ParseDouble(text);
      default: return text;
    }
  }

  std::unique_ptr<TRemotable> ReadRecord(pugi::xml_node n, const TTypeInfo& declared) {
    const auto* type = static_cast<const TRecordType*>(&declared);
    // A stated type counts only if derivation links it to the declared one; otherwise the declared
    // type is read.
    if (const TTypeInfo* t = XsiType(n); t && t->Kind == TTypeKind::Record) {
      const auto* actual = static_cast<const TRecordType*>(t);
      if (actual->IsOrDerivesFrom(*type) || type->IsOrDerivesFrom(*actual)) type = actual;
    }
    auto rec = NewRecord(*type);
    // Children are grouped by local name, so neither their order nor their namespace matters.
    // Elements matching no member are ignored, and members without an element stay as NewRecord
    // left them.
    std::map<std::string_view, std::vector<pugi::xml_node>> children;
    for (auto c : n.children())
      if (c.type() == pugi::node_element) children[LocalName(c.name())].push_back(c);
    const auto& members = rec->Members();
    for (size_t i = 0; i < members.size(); ++i) {
      const TMemberInfo& m = members[i];
      if (m.Flags & IS_ATTR) {
        auto a = n.attribute(m.Name.c_str());
        if (!a) continue;
        // The attribute's text is wrapped in a scratch element so that Read applies the same
        // parsing and checks as for an element.
        pugi::xml_document tmp;
        tmp.append_child("x").text() = a.value();
        rec->Set(i, Read(tmp.first_child(), *m.Type));
        continue;
      }
      auto it = children.find(m.Name);
      if (it == children.end()) continue;
      if (m.Kind() == TSoapKind::Array && (m.Flags & IS_UNBD)) {
        const auto& list = static_cast<const TListType&>(*m.Type);
        std::vector<TSoapValue> items;
        for (auto c : it->second) items.push_back(Read(c, *list.Element));
        rec->Set(i, TSoapValue::Array(std::move(items)));
        continue;
      }
      // If a member that is not unbounded comes several times, the first element counts.
      rec->Set(i, Read(it->second.front(), *m.Type));
    }
    return rec;
  }

  // Indexes the elements below Body. emplace leaves an existing entry alone, which is what makes
  // the first element of an id win.
  void Index() {
    indexed_ = true;
    struct TWalker : pugi::xml_tree_walker {
      std::unordered_map<std::string_view, pugi::xml_node>& ids;
      explicit TWalker(std::unordered_map<std::string_view, pugi::xml_node>& i) : ids(i) {}
      bool for_each(pugi::xml_node& x) override {
        if (x.type() == pugi::node_element)
          if (auto a = x.attribute("id")) ids.emplace(std::string_view(a.value()), x);
        return true;
      }
    } walker(ids_);
    body_.traverse(walker);
  }

  pugi::xml_node body_;
  int depth_ = 0;
  bool indexed_ = false;
  std::unordered_map<std::string_view, pugi::xml_node> ids_;
  // Addresses of the elements already reached by a reference; entries stay for the whole reply.
  std::unordered_set<const void*> reached_;
};

pugi::xml_node FirstElement(pugi::xml_node n) {
  for (auto c : n.children())
    if (c.type() == pugi::node_element) return c;
  return {};
}

// Compares names without their prefix. A null node has no children and gives a null node, so
// lookups can be nested without a test in between.
pugi::xml_node ChildByLocalName(pugi::xml_node n, std::string_view local) {
  for (auto c : n.children())
    if (c.type() == pugi::node_element && LocalName(c.name()) == local) return c;
  return {};
}

// By default the parser drops a document type silently. parse_doctype keeps it as a node so that
// the loop below can see it and refuse the reply. The parser works on its own copy, so the text
// passed in need not outlive the document.
void LoadXml(pugi::xml_document& doc, std::string_view xml) {
  const auto flags = pugi::parse_default | pugi::parse_doctype;
  auto r = doc.load_buffer(xml.data(), xml.size(), flags, pugi::encoding_auto);
  if (!r) throw ESOAPError(std::string("Reply is not well-formed XML: ") + r.description());
  for (auto c : doc.children())
    if (c.type() == pugi::node_doctype) throw ESOAPError("Reply with a document type refused");
}

// Accepts the envelope namespaces of SOAP 1.1 and 1.2. Other documents give a null node, and the
// callers decide whether that is an error.
pugi::xml_node BodyOf(const pugi::xml_document& doc) {
  pugi::xml_node env = doc.document_element();
  if (!env || LocalName(env.name()) != "Envelope") return {};
  const std::string ns = NamespaceOfNode(env);
  if (ns != kSoapEnvNamespace && ns != kSoap12EnvNamespace) return {};
  return ChildByLocalName(env, "Body");
}

// Namespace declarations made on outer elements are not copied along, so a prefix in the result
// may have its binding outside it.
std::string InnerXml(pugi::xml_node n) {
  std::ostringstream out;
  for (auto c : n.children()) c.print(out, "", pugi::format_raw);
  return out.str();
}

// Returns quietly unless the first element of the body is a fault. The presence of faultcode tells
// the 1.1 layout from the 1.2 one, and parts that are absent become "".
void RaiseFault(pugi::xml_node body, int httpStatus) {
  pugi::xml_node f = FirstElement(body);
  if (!f || LocalName(f.name()) != "Fault") return;
  std::string code, text, actor, detail;
  if (auto c = ChildByLocalName(f, "faultcode")) {
    code = Trimmed(TextOf(c));
    text = TextOf(ChildByLocalName(f, "faultstring"));
    actor = TextOf(ChildByLocalName(f, "faultactor"));
    detail = InnerXml(ChildByLocalName(f, "detail"));
  } else {  // SOAP 1.2
    code = Trimmed(TextOf(ChildByLocalName(ChildByLocalName(f, "Code"), "Value")));
    text = TextOf(ChildByLocalName(ChildByLocalName(f, "Reason"), "Text"));
    actor = TextOf(ChildByLocalName(f, "Role"));
    detail = InnerXml(ChildByLocalName(f, "Detail"));
  }
  throw ESOAPFault(code, text, actor, detail, httpStatus);
}

// Without a registration neither the namespace nor the style of the message is known, so building
// stops here.
const TInterfaceEntry& EntryOf(const TInterfaceDecl& intf) {
  const auto* e = InvRegistry().FindInterface(intf);
  if (!e) throw ESOAPError("Port type " + intf.Name + " is not registered");
  return *e;
}

const TMethodDecl& MethodOf(const TInterfaceDecl& intf, std::string_view method) {
  const auto* m = intf.FindMethod(method);
  if (!m) throw ESOAPError(std::string(method) + " is not an operation of " + intf.Name);
  return *m;
}

}  // namespace

// Looks up by the declared parameter name, not the name used in the XML. The pointer goes into
// OutParams and ends with the reply.
const TSoapValue* TSoapReply::Out(std::string_view name) const {
  for (auto& [n, v] : OutParams)
    if (n == name) return &v;
  return nullptr;
}

std::string BuildSoapRequest(const TInterfaceDecl& intf, std::string_view method,
                             const std::vector<TSoapValue>& args) {
  const TInterfaceEntry& entry = EntryOf(intf);
  const TMethodDecl& m = MethodOf(intf, method);
  const bool encoded = !entry.IsLiteral();
  const bool document = entry.IsDocument();

  // In-out parameters count as arguments: a method with three parameters, one of them out-only,
  // takes two.
  size_t expected = 0;
  for (const auto& p : m.Params)
    if (p.Direction != TParamDirection::Out) ++expected;
  if (args.size() != expected)
    throw ESOAPError(m.Name + " takes " + std::to_string(expected) + " arguments, not " +
                     std::to_string(args.size()));

  TWriter w(encoded);
  auto op = w.Child(w.Body(), entry.Namespace, InvRegistry().GetMethExternalName(intf, m.Name));
  if (encoded) op.append_attribute("soap:encodingStyle") = kSoapEncNamespace;

  // Moves on only for parameters that are sent, so it stays in step with the count checked above.
  size_t a = 0;
  for (const auto& p : m.Params) {
    if (p.Direction == TParamDirection::Out) continue;
    const TSoapValue& v = args[a++];
    // The writer casts the declared type by the kind of the value, so a mismatch has to be stopped
    // before it gets there.
    if (v.Kind() != p.Type->ValueKind)
      throw ESOAPError(m.Name + "." + p.Name + " takes a " + SoapKindName(p.Type->ValueKind) +
                       ", not a " + SoapKindName(v.Kind()));
    const TParamEntry pe = InvRegistry().GetParamInfo(intf, m.Name, p.Name);
    const std::string name = pe.ExternalName.empty() ? p.Name : pe.ExternalName;
    // Only the document style qualifies its parameters, and then only those not marked as
    // unqualified; in the RPC style they carry no namespace.
    const std::string pns = (document && !(pe.Options & IS_UNQL)) ? entry.Namespace : std::string();
    if (v.IsNull()) {
      // A null argument is sent as nil where the parameter is nillable or the style is encoded;
      // otherwise its element is left out.
      if (pe.Options & IS_NLBL || encoded) w.Nil(w.Child(op, pns, name));
      continue;
    }
    std::string itemName, itemNs;
    // The parameter's own registration comes first for the item name and namespace; the XML name
    // of the element type and the namespace of the list type fill the gaps.
    if (p.Type->Kind == TTypeKind::List && p.Type->ValueKind == TSoapKind::Array) {
      itemName = FindAttribute(pe.AttrText, "ArrayItemName");
      const auto* el = static_cast<const TListType*>(p.Type)->Element;
      if (itemName.empty()) itemName = XmlNameOf(*el);
      itemNs = FindAttribute(pe.AttrText, "Namespace");
      if (itemNs.empty()) itemNs = NamespaceOf(*p.Type);
    }
    w.Value(w.Child(op, pns, name), *p.Type, v, itemName, itemNs);
  }
  return w.Finish();
}

// A text that cannot be loaded, such as an HTML error page, is no fault here. Returning quietly
// lets THTTPRIO::Invoke go on to report the HTTP status.
void RaiseIfSoapFault(std::string_view xml, int httpStatus) {
  pugi::xml_document doc;
  try {
    LoadXml(doc, xml);
  } catch (const ESOAPError&) {
    return;
  }
  if (auto body = BodyOf(doc)) RaiseFault(body, httpStatus);
}

TSoapReply ParseSoapResponse(const TInterfaceDecl& intf, std::string_view method,
                             std::string_view xml, int httpStatus) {
  const TMethodDecl& m = MethodOf(intf, method);
  pugi::xml_document doc;
  LoadXml(doc, xml);
  pugi::xml_node body = BodyOf(doc);
  if (!body) throw ESOAPError("Reply is not a SOAP envelope");
  // Faults are looked for here as well, so a caller that skips RaiseIfSoapFault still gets
  // ESOAPFault rather than a reply full of zero values.
  RaiseFault(body, httpStatus);

  TReader reader(body);
  TSoapReply reply;
  pugi::xml_node response = FirstElement(body);
  // In the encoded style the response element may itself be a reference. Its name is not checked.
  if (response) response = reader.Deref(response);

  for (const auto& p : m.Params) {
    if (p.Direction == TParamDirection::In) continue;
    const TParamEntry pe = InvRegistry().GetParamInfo(intf, m.Name, p.Name);
    const std::string name = pe.ExternalName.empty() ? p.Name : pe.ExternalName;
    pugi::xml_node n = response ? ChildByLocalName(response, name) : pugi::xml_node();
    // The value is found under its external name but stored under the declared one, which
    // TSoapReply::Out searches for. A missing element gives the zero value of its kind, so the
    // entry exists either way.
    reply.OutParams.emplace_back(p.Name, n ? reader.Read(n, *p.Type)
                                           : TSoapValue::Zero(p.Type->ValueKind));
  }
  if (!m.Result) return reply;

  pugi::xml_node result;
  if (response) {
    // The registered return name is tried first; a peer that names its result differently is
    // handled by position below.
    result = ChildByLocalName(response, InvRegistry().GetReturnName(intf, m.Name));
    if (!result) {
      // Fall back on the first child that is not an out parameter.
      for (auto c : response.children()) {
        if (c.type() != pugi::node_element) continue;
        bool isOut = false;
        for (const auto& p : m.Params)
          if (p.Direction != TParamDirection::In && LocalName(c.name()) == p.Name) isOut = true;
        if (!isOut) {
          result = c;
          break;
        }
      }
    }
  }
  // With an empty body, or no child that fits, the result is the zero value of its kind and not an
  // error.
  reply.Result = result ? reader.Read(result, *m.Result) : TSoapValue::Zero(m.Result->ValueKind);
  return reply;
}

}  // namespace vs::soap
