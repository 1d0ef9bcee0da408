/*
 * Turns the text of a contract table into a TContract and registers that contract with the SOAP
 * registries. Parsing has two passes: the first walks the lines, creates the declared types and
 * notes references as plain words; the second binds those words to types, so a member may name a
 * type declared further down. Both work on one list of pending steps, whose order follows the
 * table and becomes the order of registration. A rule broken in the table raises ESOAPError,
 * mostly with its line. Initialize later replays the finished contract, the port type first and
 * then the types.
 */
#include "src/soap_contracts/ContractTable.h"

#include <cctype>
#include <set>

namespace vs::soap {

// Joined directly to what follows "dc:" in a table, so the slash at its end is needed.
const char* const kDataContractBase = "http://schemas.datacontract.org/2004/07/";
const char* const kSerializationArraysNamespace =
    "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
const char* const kMessageNamespace = "http://schemas.microsoft.com/Message";
const char* const kTempUriNamespace = "http://tempuri.org/";

namespace {

// One meaningful line. The number is counted in the whole text, with blank and comment lines, so
// that messages point at the right place.
struct TLine {
  int number = 0;
  bool indented = false;
  std::vector<std::string> tokens;
};

// Splits at white space. A quote counts as such only at the start of a token, so an option whose
// value has a space is quoted as a whole: "xml=My Name" is one token, while xml="My Name" falls
// into two. There is no escape for a quote inside quotes.
std::vector<std::string> Tokenize(std::string_view s, int lineNo) {
  std::vector<std::string> out;
  size_t p = 0;
  while (p < s.size()) {
    while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
    // White space at the end of the line must not produce an empty token.
    if (p >= s.size()) break;
    std::string tok;
    if (s[p] == '"') {
      const size_t end = s.find('"', p + 1);
      if (end == std::string_view::npos)
        throw ESOAPError("Contract table line " + std::to_string(lineNo) + ": unclosed quote");
      // The quotes are dropped and the text between them is kept as it is, so "" gives an empty
      // token.
      tok = std::string(s.substr(p + 1, end - p - 1));
      p = end + 1;
    } else {
      while (p < s.size() && !std::isspace(static_cast<unsigned char>(s[p]))) tok += s[p++];
    }
    out.push_back(std::move(tok));
  }
  return out;
}

std::vector<TLine> SplitLines(std::string_view text) {
  std::vector<TLine> lines;
  int number = 0;
  size_t p = 0;
  // The test is <= so that p may stand at the end of the text after a final line break; the empty
  // rest is then skipped as a blank line. Past the last line p becomes size + 1, which ends the
  // loop.
  while (p <= text.size()) {
    size_t e = text.find('\n', p);
    if (e == std::string_view::npos) e = text.size();
    std::string_view raw = text.substr(p, e - p);
    ++number;
    p = e + 1;
    // Accepts files with CR LF line ends; the CR would otherwise make a blank line look filled.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    size_t first = 0;
    while (first < raw.size() && (raw[first] == ' ' || raw[first] == '\t')) ++first;
    // A # starts a comment only as the first character after the indentation; later in a line it
    // is part of a token.
    if (first == raw.size() || raw[first] == '#') continue;
    TLine l;
    l.number = number;
    // The depth does not matter: one blank or tab already makes the line belong to the declaration
    // above it.
    l.indented = first > 0;
    l.tokens = Tokenize(raw, number);
    lines.push_back(std::move(l));
    if (e == text.size()) break;
  }
  return lines;
}

// Drops one digit at the end, so Pedido2 gets the XML name Pedido and Pedido12 gets Pedido1. This
// lets two classes share an XML name; a name that must keep its digit needs xml= in the table.
std::string DefaultXmlName(const std::string& name) {
  if (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back())))
    return name.substr(0, name.size() - 1);
  return name;
}

}  // namespace

// ---------------------------------------------------------------- parser

class TContractParser {
 public:
  // These four short names work in a table without an ns line. An ns line with the same alias
  // replaces them for the lines after it.
  explicit TContractParser(TContract& c) : c_(c) {
    aliases_["tempuri"] = kTempUriNamespace;
    aliases_["arrays"] = kSerializationArraysNamespace;
    aliases_["message"] = kMessageNamespace;
    aliases_["xsd"] = kXsdNamespace;
  }

  void Run(std::string_view text) {
    const auto lines = SplitLines(text);
    // Declaration returns the index of the next line it has not read, so a record, operation or
    // enumeration consumes its indented lines itself.
    for (size_t i = 0; i < lines.size();) i = Declaration(lines, i);
    if (c_.module_.empty()) throw ESOAPError("Contract table without a contract line");
    // Runs after the last line, when every declared type name is known.
    Resolve();
  }

 private:
  // The type stays a word until Resolve, because the type may be declared later in the table.
  struct TPendingMember {
    int line;
    std::string name, type;
    uint32_t flags;
    std::string item;
  };
  // members runs parallel to the OwnMembers that Resolve fills: the same index means the same
  // member. The item names rely on that.
  struct TPendingRecord {
    TRecordType* type;
    std::vector<TPendingMember> members;
  };
  // hasOptions tells an explicit options=0 from no option at all, which would take the value
  // derived from the type.
  struct TPendingParam {
    int line;
    std::string name, type;
    TParamDirection dir = TParamDirection::In;
    bool nillable = false, unqualified = false, noEntry = false, hasOptions = false;
    uint32_t options = 0;
    std::string ns, item;
  };
  struct TPendingOp {
    int line;
    std::string name, result;
    std::vector<TPendingParam> params;
  };
  // A type step waits for resolution: its item names come from its members' types.
  struct TPendingStep {
    TContract::TStep step;
    TPendingRecord* record = nullptr;  // a record class step: its item names follow it
    std::string elementOf;             // an "element" line: the record it belongs to
    int line = 0;
  };

  // Before the contract line has been read, the module name in the message is empty.
  [[noreturn]] void Fail(int line, const std::string& what) const {
    throw ESOAPError("Contract table " + c_.module_ + " line " + std::to_string(line) + ": " + what);
  }

  // Aliases are tried first, then the dc: short form, then a complete URI. An alias has to be
  // defined above its use. A bare "dc:" with nothing after it is refused as unknown.
  std::string Uri(int line, const std::string& token) const {
    if (auto it = aliases_.find(token); it != aliases_.end()) return it->second;
    if (token.rfind("dc:", 0) == 0 && token.size() > 3) return kDataContractBase + token.substr(3);
    if (token.find("://") != std::string::npos || token.rfind("urn:", 0) == 0) return token;
    Fail(line, "unknown namespace \"" + token + "\"");
  }

  // Splits key=value options off a token list.
  static bool Option(const std::string& tok, const char* key, std::string& value) {
    // The equals sign is part of the comparison, so the key "ns" does not match a token such as
    // "nsx=a". On a mismatch value is left as it was.
    const std::string k = std::string(key) + "=";
    if (tok.rfind(k, 0) != 0) return false;
    value = tok.substr(k.size());
    return true;
  }

  // Creates a type, gives it to the contract and enters it by name. Lists, texts, enumerations,
  // records and element classes share one set of names, so a list cannot be called like a record.
  // The raw pointers kept in the maps stay valid while types_ grows, because the vector moves the
  // owning pointers and not the types.
  template <typename T>
  T* NewType(int line, const std::string& name, const std::string& uri) {
    if (name.empty()) Fail(line, "type without a name");
    if (c_.byName_.count(name)) Fail(line, "type \"" + name + "\" declared twice");
    auto t = std::make_unique<T>();
    t->Name = name;
    t->Module = c_.module_;
    T* raw = t.get();
    c_.byName_[name] = raw;
    c_.namespaces_[raw] = uri;
    c_.types_.push_back(std::move(t));
    return raw;
  }

  // An ns= on the line wins over the last "in" line. from skips the tokens before the options,
  // such as the name.
  std::string CurrentNs(int line, const std::vector<std::string>& t, size_t from) const {
    std::string v;
    for (size_t i = from; i < t.size(); ++i)
      if (Option(t[i], "ns", v)) return Uri(line, v);
    if (current_.empty()) Fail(line, "no namespace (an \"in\" line or ns=) for " + t[1]);
    return current_;
  }

  static std::string XmlOption(const std::vector<std::string>& t, size_t from,
                               const std::string& name) {
    std::string v;
    for (size_t i = from; i < t.size(); ++i)
      if (Option(t[i], "xml", v)) return v;
    return DefaultXmlName(name);
  }

  size_t Declaration(const std::vector<TLine>& lines, size_t i) {
    const TLine& l = lines[i];
    const auto& t = l.tokens;
    // Blocks read their own indented lines, so one that arrives here has no declaration to belong
    // to.
    if (l.indented) Fail(l.number, "indented line outside a record, operation or enumeration");
    const std::string& kw = t[0];
    if (c_.module_.empty() && kw != "contract") Fail(l.number, "the table must begin with \"contract\"");
    if (kw == "contract") {
      if (t.size() != 2 || !c_.module_.empty()) Fail(l.number, "contract <Module>");
      c_.module_ = t[1];
      return i + 1;
    }
    if (kw == "ns") {
      if (t.size() != 3) Fail(l.number, "ns <alias> <uri>");
      // The third token goes through Uri too, so a new alias can be defined by an older one or by
      // the dc: form.
      aliases_[t[1]] = Uri(l.number, t[2]);
      return i + 1;
    }
    if (kw == "in") {
      if (t.size() != 2) Fail(l.number, "in <namespace>");
      current_ = Uri(l.number, t[1]);
      return i + 1;
    }
    if (kw == "elements") {
      if (t.size() != 2 || t[1] != "auto") Fail(l.number, "elements auto");
      // Applies to the records below this line; those above keep no element class unless they
      // asked for one.
      autoElements_ = true;
      return i + 1;
    }
    if (kw == "porttype") return PortType(lines, i);
    if (kw == "op") return Operation(lines, i);
    if (kw == "enum") return Enumeration(lines, i);
    if (kw == "list") {
      // list <Name> of <Element> [xml=] [ns=]
      if (t.size() < 4 || t[2] != "of") Fail(l.number, "list <Name> of <ElementType>");
      // The list type exists from here on, but its Element is still unset; Resolve fills it from
      // listElements_.
      auto* lt = NewType<TListType>(l.number, t[1], CurrentNs(l.number, t, 4));
      lt->Kind = TTypeKind::List;
      if (t[3] == "byte") {
        lt->ValueKind = TSoapKind::Binary;  // a byte list travels as one base64 text
        // Byte lists are counted here because they have no element to resolve; the other lists are
        // counted in Resolve.
        ++c_.counts_.Lists;
      } else {
        lt->ValueKind = TSoapKind::Array;
        listElements_.emplace_back(lt, std::make_pair(l.number, t[3]));
      }
      AddInfoStep(lt, XmlOption(t, 4, t[1]), l.number);
      return i + 1;
    }
    if (kw == "text") {
      if (t.size() < 2) Fail(l.number, "text <Name>");
      auto* tt = NewType<TTypeInfo>(l.number, t[1], CurrentNs(l.number, t, 2));
      tt->Kind = TTypeKind::Simple;
      tt->ValueKind = TSoapKind::String;
      AddInfoStep(tt, XmlOption(t, 2, t[1]), l.number);
      ++c_.counts_.Texts;
      return i + 1;
    }
    if (kw == "record") return Record(lines, i);
    if (kw == "element") {
      if (t.size() != 4 || t[2] != "of") Fail(l.number, "element <Name> of <RecordClass>");
      // The step takes its place in the order here, but its class is created in Resolve. Until
      // then step.Type is not set and the name is not yet entered as a type.
      TPendingStep s;
      s.step.Kind = TContract::TStep::Class;
      s.step.Name = t[1];
      s.elementOf = t[3];
      s.line = l.number;
      pending_.push_back(std::move(s));
      return i + 1;
    }
    Fail(l.number, "unknown declaration \"" + kw + "\"");
  }

  // Queues the registration of a type that is not a class. The external name stays empty when it
  // equals the type's name, and is filled when the two differ.
  void AddInfoStep(TTypeInfo* type, const std::string& xml, int line) {
    TPendingStep s;
    s.step.Kind = TContract::TStep::Info;
    s.step.Type = type;
    s.step.URI = c_.namespaces_[type];
    s.step.Name = type->Name;
    s.step.ExtName = xml == type->Name ? std::string() : xml;
    s.line = line;
    pending_.push_back(std::move(s));
  }

  size_t PortType(const std::vector<TLine>& lines, size_t i) {
    const TLine& l = lines[i];
    const auto& t = l.tokens;
    if (c_.portType_) Fail(l.number, "a second port type");
    if (t.size() < 3) Fail(l.number, "porttype <Name> <GUID> ns=... action=...");
    c_.portType_ = std::make_unique<TInterfaceDecl>();
    c_.portType_->Name = t[1];
    c_.portType_->Guid = t[2];
    c_.portType_->Module = c_.module_;
    // Holds unless an encoding= option below replaces it.
    c_.wsdlEncoding_ = "utf-8";
    bool hasNs = false, hasAction = false;
    for (size_t k = 3; k < t.size(); ++k) {
      std::string v;
      if (Option(t[k], "ns", v)) {
        c_.portNamespace_ = Uri(l.number, v);
        hasNs = true;
      } else if (Option(t[k], "action", v)) {
        c_.soapAction_ = v;
        hasAction = true;
      } else if (Option(t[k], "encoding", v)) {
        c_.wsdlEncoding_ = v;
      } else if (Option(t[k], "options", v)) {
        size_t p = 0;
        // Splits at commas: "document,literal" sets both flags. An empty part, as after a comma at
        // the end, is refused as an unknown option.
        while (p <= v.size()) {
          size_t e = v.find(',', p);
          if (e == std::string::npos) e = v.size();
          const std::string o = v.substr(p, e - p);
          if (o == "document") c_.invokeOptions_ |= ioDocument;
          else if (o == "literal") c_.invokeOptions_ |= ioLiteral;
          else if (o == "soap12") c_.invokeOptions_ |= ioSOAP12;
          else Fail(l.number, "unknown invoke option \"" + o + "\"");
          p = e + 1;
        }
      } else if (Option(t[k], "entries", v)) {
        if (v != "derived" && v != "none") Fail(l.number, "entries=derived or entries=none");
        // With entries=none the operations are still declared on the port type, but no method or
        // parameter entries are registered for them.
        derivedEntries_ = v == "derived";
      } else {
        Fail(l.number, "unknown port type option \"" + t[k] + "\"");
      }
    }
    // The namespace and the action are needed to register the interface, so a missing one stops
    // the parse here.
    if (!hasNs || !hasAction) Fail(l.number, "a port type needs ns= and action=");
    return i + 1;
  }

  size_t Operation(const std::vector<TLine>& lines, size_t i) {
    const TLine& l = lines[i];
    const auto& t = l.tokens;
    // The port type line must stand above the first op line.
    if (!c_.portType_) Fail(l.number, "operation before the port type");
    TPendingOp op;
    op.line = l.number;
    // Two tokens declare an operation without a result, four one with a result: "op Gravar ->
    // Resposta" has the arrow as a token of its own.
    if (t.size() == 2) {
      op.name = t[1];
    } else if (t.size() == 4 && t[2] == "->") {
      op.name = t[1];
      op.result = t[3];
    } else {
      Fail(l.number, "op <Name> [-> <ResultType>]");
    }
    // Operations cannot be overloaded: the name alone identifies one.
    for (const auto& o : ops_)
      if (o.name == op.name) Fail(l.number, "operation \"" + op.name + "\" declared twice");
    size_t j = i + 1;
    for (; j < lines.size() && lines[j].indented; ++j) {
      const auto& pt = lines[j].tokens;
      if (pt.size() < 2) Fail(lines[j].number, "<param> <Type> [options]");
      TPendingParam p;
      p.line = lines[j].number;
      p.name = pt[0];
      p.type = pt[1];
      for (size_t k = 2; k < pt.size(); ++k) {
        std::string v;
        if (pt[k] == "in") p.dir = TParamDirection::In;
        else if (pt[k] == "inout") p.dir = TParamDirection::InOut;
        else if (pt[k] == "out") p.dir = TParamDirection::Out;
        else if (pt[k] == "nillable") p.nillable = true;
        else if (pt[k] == "unqualified") p.unqualified = true;
        else if (pt[k] == "noentry") p.noEntry = true;
        else if (Option(pt[k], "options", v)) {
          p.hasOptions = true;
          p.options = static_cast<uint32_t>(std::stoul(v));
        } else if (Option(pt[k], "ns", v)) p.ns = Uri(p.line, v);
        else if (Option(pt[k], "item", v)) p.item = v;
        else Fail(p.line, "unknown parameter option \"" + pt[k] + "\"");
      }
      // Compared with the parameters already stored, so the message carries the line of the second
      // one.
      for (const auto& q : op.params)
        if (q.name == p.name) Fail(p.line, "parameter \"" + p.name + "\" declared twice");
      op.params.push_back(std::move(p));
    }
    ops_.push_back(std::move(op));
    return j;
  }

  size_t Enumeration(const std::vector<TLine>& lines, size_t i) {
    const TLine& l = lines[i];
    const auto& t = l.tokens;
    size_t colon = 0;
    // The first token that is just a colon separates the options from the values, so it needs
    // white space around it.
    for (size_t k = 0; k < t.size(); ++k)
      if (t[k] == ":") {
        colon = k;
        break;
      }
    // colon stays 0 when there is none, so the test below 2 catches a missing colon as well as a
    // missing name.
    if (t.size() < 3 || colon < 2) Fail(l.number, "enum <Name> [xml=] [ns=] : <values>");
    // Options are looked for in the part before the colon only; a value that happens to read like
    // ns= or xml= stays a value.
    std::vector<std::string> head(t.begin(), t.begin() + static_cast<long>(colon));
    auto* e = NewType<TEnumType>(l.number, t[1], CurrentNs(l.number, head, 2));
    e->Kind = TTypeKind::Enum;
    e->ValueKind = TSoapKind::Enum;
    e->Values.assign(t.begin() + static_cast<long>(colon) + 1, t.end());
    size_t j = i + 1;
    for (; j < lines.size() && lines[j].indented; ++j) {
      const auto& vt = lines[j].tokens;
      if (vt[0] != ":") Fail(lines[j].number, "enumeration values go on lines beginning with ':'");
      e->Values.insert(e->Values.end(), vt.begin() + 1, vt.end());
    }
    if (e->Values.empty()) Fail(l.number, "enumeration without values");
    // Checked after the continuation lines are joined, so a repeat on another line is found too.
    std::set<std::string> seen;
    for (const auto& v : e->Values)
      if (!seen.insert(v).second) Fail(l.number, "value \"" + v + "\" twice in " + e->Name);
    AddInfoStep(e, XmlOption(head, 2, t[1]), l.number);
    ++c_.counts_.Enums;
    return j;
  }

  size_t Record(const std::vector<TLine>& lines, size_t i) {
    const TLine& l = lines[i];
    const auto& t = l.tokens;
    if (t.size() < 2) Fail(l.number, "record <Name> [xml=] [ns=] [element=]");
    const std::string uri = CurrentNs(l.number, t, 2);
    auto* r = NewType<TRecordType>(l.number, t[1], uri);
    r->Kind = TTypeKind::Record;
    r->ValueKind = TSoapKind::Record;
    const std::string xml = XmlOption(t, 2, t[1]);
    // "-" stands for no element class. Under "elements auto" the default is the XML name: Pedido2
    // gets an element class Pedido. A record whose XML name equals its class name would collide
    // there, so it needs its own element= value.
    std::string element = autoElements_ ? xml : std::string("-");
    for (size_t k = 2; k < t.size(); ++k) {
      std::string v;
      if (Option(t[k], "element", v)) element = v;
      else if (!Option(t[k], "xml", v) && !Option(t[k], "ns", v))
        Fail(l.number, "unknown record option \"" + t[k] + "\"");
    }
    // Held by pointer because a pending step keeps the address pr, which has to survive the growth
    // of records_.
    records_.push_back(std::make_unique<TPendingRecord>());
    TPendingRecord* pr = records_.back().get();
    pr->type = r;
    size_t j = i + 1;
    for (; j < lines.size() && lines[j].indented; ++j) {
      const auto& mt = lines[j].tokens;
      if (mt.size() < 2) Fail(lines[j].number, "<Member> <Type> [flags]");
      TPendingMember m{lines[j].number, mt[0], mt[1], 0, {}};
      for (size_t k = 2; k < mt.size(); ++k) {
        std::string v;
        if (mt[k] == "optional") m.flags |= IS_OPTN;
        else if (mt[k] == "nillable") m.flags |= IS_NLBL;
        else if (mt[k] == "unqualified") m.flags |= IS_UNQL;
        else if (mt[k] == "unbounded") m.flags |= IS_UNBD;
        else if (mt[k] == "attribute") m.flags |= IS_ATTR;
        else if (Option(mt[k], "item", v)) m.item = v;
        else Fail(m.line, "unknown member flag \"" + mt[k] + "\"");
      }
      for (const auto& o : pr->members)
        if (o.name == m.name) Fail(m.line, "member \"" + m.name + "\" declared twice");
      pr->members.push_back(std::move(m));
    }
    TPendingStep s;
    s.step.Kind = TContract::TStep::Class;
    s.step.Type = r;
    s.step.URI = uri;
    s.step.Name = r->Name;
    s.step.ExtName = xml == r->Name ? std::string() : xml;
    s.record = pr;
    s.line = l.number;
    // The record's step is queued before that of its element class, so the base class is
    // registered first.
    pending_.push_back(std::move(s));
    // AddElement reads this entry, so it must be written before the call below.
    xmlOf_[r] = xml;
    ++c_.counts_.Records;
    // "later" leaves the element class to a separate element line, which decides its place in the
    // registration order.
    if (element == "later") {
      laterElements_.insert(r->Name);
    } else if (element != "-") {
      AddElement(l.number, element, r);
    }
    return j;
  }

  // The element class has no members of its own; it derives from the record through Base and
  // shares its namespace and XML name. NewType refuses the name if another type already has it.
  void AddElement(int line, const std::string& name, TRecordType* record) {
    auto* el = NewType<TRecordType>(line, name, c_.namespaces_[record]);
    el->Kind = TTypeKind::Record;
    el->ValueKind = TSoapKind::Record;
    el->Base = record;
    const std::string& xml = xmlOf_[record];
    TPendingStep s;
    s.step.Kind = TContract::TStep::Class;
    s.step.Type = el;
    s.step.URI = c_.namespaces_[record];
    s.step.Name = name;
    s.step.ExtName = xml == name ? std::string() : xml;
    s.line = line;
    pending_.push_back(std::move(s));
    ++c_.counts_.ElementClasses;
  }

  // Built-in words are looked up first, so a declared type with such a name could not be reached
  // by a member. Element classes are refused: they exist for registration beside their record, not
  // as the type of a member.
  const TTypeInfo* TypeOf(int line, const std::string& word) const {
    static const std::map<std::string, TSoapKind> builtins = {
        {"string", TSoapKind::String},     {"int", TSoapKind::Int32},
        {"long", TSoapKind::Int64},        {"double", TSoapKind::Double},
        {"boolean", TSoapKind::Boolean},   {"datetime", TSoapKind::DateTime},
        {"decimal", TSoapKind::Decimal},   {"variant", TSoapKind::Variant},
        {"bytes", TSoapKind::Binary}};
    if (auto it = builtins.find(word); it != builtins.end()) return &BuiltinType(it->second);
    if (auto it = c_.byName_.find(word); it != c_.byName_.end()) {
      const TTypeInfo* t = it->second;
      if (t->Kind == TTypeKind::Record && static_cast<const TRecordType*>(t)->Base)
        Fail(line, "\"" + word + "\" is an element class; members and parameters use record classes");
      return t;
    }
    Fail(line, "unknown type \"" + word + "\"");
  }

  // The item name is the XML name of the list's element type. It needs Element to be set, so lists
  // must be resolved first, and byte lists must not be passed in.
  std::string ItemNameOf(const TTypeInfo& list) const {
    const TTypeInfo* el = static_cast<const TListType&>(list).Element;
    if (el->Module.empty()) return el->Name;  // string, int, anyType
    if (auto it = xmlOf_.find(el); it != xmlOf_.end()) return it->second;
    // Enumerations and texts are not in xmlOf_; their XML name is taken from their pending step,
    // where an empty ExtName means it equals Name.
    for (const auto& p : pending_)
      if (p.step.Type == el) return p.step.ExtName.empty() ? p.step.Name : p.step.ExtName;
    return el->Name;
  }

  // Binds the words to types. The order matters: lists get their elements first, since item names
  // are read through them; then come the members, then the element lines, and last the steps are
  // copied, when each has its type.
  void Resolve() {
    for (auto& [lt, ref] : listElements_) {
      lt->Element = TypeOf(ref.first, ref.second);
      if (lt->Element->Kind == TTypeKind::List) Fail(ref.first, "a list of lists");
      ++c_.counts_.Lists;
    }
    for (auto& pr : records_)
      for (auto& m : pr->members) {
        TMemberInfo mi;
        mi.Name = m.name;
        mi.Type = TypeOf(m.line, m.type);
        mi.Flags = m.flags;
        // Repeating a member without a wrapping element makes sense for a list, so the flag is
        // refused on other types.
        if ((m.flags & IS_UNBD) && mi.Type->Kind != TTypeKind::List)
          Fail(m.line, "unbounded member of a type that is not a list");
        if (!m.item.empty() && mi.Type->Kind != TTypeKind::List)
          Fail(m.line, "item name on a member that is not a list");
        pr->type->OwnMembers.push_back(std::move(mi));
        ++c_.counts_.Members;
      }
    // Element lines: each names a record declared with element=later, once.
    for (auto& p : pending_) {
      if (p.elementOf.empty()) continue;
      auto it = c_.byName_.find(p.elementOf);
      if (it == c_.byName_.end() || it->second->Kind != TTypeKind::Record ||
          !laterElements_.count(p.elementOf))
        Fail(p.line, "\"" + p.elementOf + "\" is not a record declared with element=later");
      // Taking the name out makes a second element line for the same record fail in the test
      // above.
      laterElements_.erase(p.elementOf);
      auto* record = static_cast<TRecordType*>(it->second);
      // NewType does not touch pending_, so the reference p stays valid here. AddElement would
      // append to that vector and cannot be used inside this loop.
      auto* el = NewType<TRecordType>(p.line, p.step.Name, c_.namespaces_[record]);
      el->Kind = TTypeKind::Record;
      el->ValueKind = TSoapKind::Record;
      el->Base = record;
      const std::string& xml = xmlOf_[record];
      p.step.Type = el;
      p.step.URI = c_.namespaces_[record];
      p.step.ExtName = xml == p.step.Name ? std::string() : xml;
      ++c_.counts_.ElementClasses;
    }
    // What remains are records that promised an element line and did not get one. The message
    // names the first in alphabetical order.
    if (!laterElements_.empty())
      throw ESOAPError("Contract table " + c_.module_ + ": no element line for " +
                       *laterElements_.begin());
    // The type order, with the item names behind their record class.
    for (auto& p : pending_) {
      c_.steps_.push_back(p.step);
      if (!p.record) continue;
      const auto& members = p.record->type->OwnMembers;
      for (size_t k = 0; k < members.size(); ++k) {
        // Byte lists travel as a single text and have no items to name, so they are passed over
        // like members that are not lists.
        if (members[k].Type->Kind != TTypeKind::List ||
            members[k].Type->ValueKind != TSoapKind::Array)
          continue;
        TContract::TStep s;
        s.Kind = TContract::TStep::PropName;
        s.Type = p.record->type;
        s.Member = members[k].Name;
        // k is valid in both vectors because the members were copied one by one in the same order.
        // An item= in the table wins over the derived name.
        const std::string& given = p.record->members[k].item;
        s.AttrText = MakeAttributeText({{"ArrayItemName", given.empty() ? ItemNameOf(*members[k].Type) : given}});
        c_.steps_.push_back(std::move(s));
        ++c_.counts_.ItemNames;
      }
    }
    ResolveOperations();
  }

  void ResolveOperations() {
    if (!c_.portType_) return;
    for (auto& op : ops_) {
      TMethodDecl m;
      m.Name = op.name;
      // Without an arrow in the table Result stays unset, and the test before the result entry
      // below relies on that.
      if (!op.result.empty()) m.Result = TypeOf(op.line, op.result);
      TContract::TMethodReg reg;
      reg.Name = op.name;
      reg.ReturnAttrText = MakeAttributeText({{"ReturnName", op.name + "Result"}});
      reg.Options = IS_OPTN | IS_NLBL;
      for (auto& p : op.params) {
        TParamDecl d;
        d.Name = p.name;
        d.Type = TypeOf(p.line, p.type);
        d.Direction = p.dir;
        m.Params.push_back(d);
        // The parameter has already been added to the method's declaration; noentry leaves out
        // just its registration entry.
        if (p.noEntry) continue;
        TParamEntry e;
        e.InternalName = p.name;
        // An entry is written when the table asked for something special or, in the switch, when
        // the parameter's type calls for one. A plain int without options gets none.
        bool has = p.hasOptions || !p.ns.empty() || !p.item.empty() || p.unqualified;
        uint32_t options = 0;
        std::vector<std::pair<std::string, std::string>> attrs;
        switch (d.Type->Kind) {
          case TTypeKind::Record:
            has = true;
            options = IS_NLBL;
            attrs.emplace_back("Namespace", p.ns.empty() ? c_.namespaces_[d.Type] : p.ns);
            break;
          case TTypeKind::List:
            has = true;
            attrs.emplace_back("Namespace", p.ns.empty() ? c_.namespaces_[d.Type] : p.ns);
            // Leaves before the nillable flag and the item name are added, but keeps the
            // namespace.
            if (d.Type->ValueKind == TSoapKind::Binary) break;  // a byte list: options 0
            options = IS_NLBL;
            attrs.emplace_back("ArrayItemName", p.item.empty() ? ItemNameOf(*d.Type) : p.item);
            break;
          case TTypeKind::Enum:
            has = true;
            attrs.emplace_back("Namespace", p.ns.empty() ? c_.namespaces_[d.Type] : p.ns);
            break;
          case TTypeKind::Simple:
            // A string is nillable by itself; other simple types need the word nillable in the
            // table.
            if (d.Type->ValueKind == TSoapKind::String || p.nillable) {
              has = true;
              options = IS_NLBL;
            }
            if (!p.ns.empty()) attrs.emplace_back("Namespace", p.ns);
            break;
        }
        if (p.unqualified) options |= IS_UNQL;
        // An explicit options= replaces the derived flags, including the one from unqualified, so
        // this line has to come after it.
        if (p.hasOptions) options = p.options;
        if (!has || !derivedEntries_) continue;
        e.AttrText = MakeAttributeText(attrs);
        e.Options = options;
        reg.Params.push_back(std::move(e));
      }
      if (m.Result && derivedEntries_) {
        TParamEntry e;
        e.InternalName = op.name + "Result";
        // Built-in result types have no namespace in this contract, and their entry is written
        // without attribute text.
        const std::string ns = c_.NamespaceOf(*m.Result);
        if (!ns.empty()) e.AttrText = MakeAttributeText({{"Namespace", ns}});
        e.Options = IS_NLBL;
        reg.Params.push_back(std::move(e));
      }
      // m is moved away here, so its Result must be read before this line.
      c_.portType_->Methods.push_back(std::move(m));
      if (derivedEntries_) {
        c_.counts_.ParamEntries += static_cast<int>(reg.Params.size());
        c_.methods_.push_back(std::move(reg));
      }
      ++c_.counts_.Operations;
    }
  }

  // The contract is filled in place and must outlive the parser.
  TContract& c_;
  std::map<std::string, std::string> aliases_;
  // Set by the last "in" line; empty until the first one.
  std::string current_;
  bool autoElements_ = false;
  bool derivedEntries_ = true;
  // Each list with the line and the word of its element type, for messages and for the lookup in
  // Resolve.
  std::vector<std::pair<TListType*, std::pair<int, std::string>>> listElements_;
  std::vector<std::unique_ptr<TPendingRecord>> records_;
  std::vector<TPendingStep> pending_;
  std::vector<TPendingOp> ops_;
  std::map<const TTypeInfo*, std::string> xmlOf_;
  // Records still waiting for their element line.
  std::set<std::string> laterElements_;
};

// ---------------------------------------------------------------- TContract

TContract::~TContract() = default;

// If the parse throws, the half-built contract is destroyed and the caller gets the exception
// instead.
std::unique_ptr<TContract> TContract::Parse(std::string_view text) {
  std::unique_ptr<TContract> c(new TContract());
  TContractParser(*c).Run(text);
  return c;
}

// Returns null for an unknown name. Built-in types are not found here, because the map holds the
// types the table declared.
const TTypeInfo* TContract::FindType(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

// Element classes are records too and are accepted. The check of Kind is what makes the cast below
// valid.
const TRecordType& TContract::Record(std::string_view className) const {
  const TTypeInfo* t = FindType(className);
  if (!t || t->Kind != TTypeKind::Record)
    throw ESOAPError(std::string(className) + " is not a record class of " + module_);
  return static_cast<const TRecordType&>(*t);
}

const TEnumType& TContract::Enum(std::string_view name) const {
  const TTypeInfo* t = FindType(name);
  if (!t || t->Kind != TTypeKind::Enum)
    throw ESOAPError(std::string(name) + " is not an enumeration of " + module_);
  return static_cast<const TEnumType&>(*t);
}

const TListType& TContract::List(std::string_view name) const {
  const TTypeInfo* t = FindType(name);
  if (!t || t->Kind != TTypeKind::List)
    throw ESOAPError(std::string(name) + " is not a list type of " + module_);
  return static_cast<const TListType&>(*t);
}

// The caller owns the new object; an unknown name or a type that is not a record raises an error
// in Record.
std::unique_ptr<TRemotable> TContract::New(std::string_view className) const {
  return NewRecord(Record(className));
}

// A type the table did not declare, such as a built-in one, gives an empty string.
std::string TContract::NamespaceOf(const TTypeInfo& type) const {
  auto it = namespaces_.find(&type);
  return it == namespaces_.end() ? std::string() : it->second;
}

// Registers when the counter stands at 0 before the call. From 0, a first call registers and
// leaves -1, and a second leaves -2 and does nothing; after two calls of Finalize the counter is 0
// again and the next Initialize registers anew.
void TContract::Initialize() {
  const int before = initCounter_--;
  if (before != 0) return;
  RegisterPortType();
  RegisterTypes();
}

// Balances one Initialize. It removes nothing from the registries.
void TContract::Finalize() { ++initCounter_; }

// The interface is registered first, as the later calls refer to it. A contract without a port
// type has only types and skips this step.
void TContract::RegisterPortType() const {
  if (!portType_) return;
  auto& reg = InvRegistry();
  reg.RegisterInterface(*portType_, portNamespace_, wsdlEncoding_, "", "");
  reg.RegisterDefaultSOAPAction(*portType_, soapAction_);
  if (invokeOptions_) reg.RegisterInvokeOptions(*portType_, invokeOptions_);
  for (const auto& m : methods_) {
    reg.RegisterMethodInfo(*portType_, m.Name, "", m.ReturnAttrText, m.Options);
    for (const auto& p : m.Params)
      reg.RegisterParamInfo(*portType_, m.Name, p.InternalName, "", p.AttrText, p.Options);
  }
}

// Replays the steps in the order Resolve left them, so a list member's item name is registered
// after the record class it belongs to.
void TContract::RegisterTypes() const {
  auto& reg = RemClassRegistry();
  for (const auto& s : steps_) {
    switch (s.Kind) {
      case TStep::Class:
        reg.RegisterXSClass(static_cast<const TRecordType&>(*s.Type), s.URI, s.Name, s.ExtName,
                            false, ocDefault);
        break;
      case TStep::Info: reg.RegisterXSInfo(*s.Type, s.URI, s.Name, s.ExtName); break;
      case TStep::PropName: reg.RegisterExternalPropName(*s.Type, s.Member, s.AttrText); break;
    }
  }
}

}  // namespace vs::soap
