/*
 * Keeps two process-wide tables behind SOAP calls: one describes port types with their methods and
 * parameters, the other ties record and simple types to XML names and namespaces. Registration
 * calls fill the tables; lookups then answer with the registered text or, where none exists, with
 * a default derived from the declaration. Port types and types are identified by the address of
 * their declaration, so a declaration must outlive its registry. A port type or class has to be
 * registered before its details, because details for an unknown one are dropped silently. Each
 * registry guards its tables with its own lock, and the private search helpers expect the caller
 * to hold it.
 */
#include "platform/net/SoapRegistry.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cctype>

namespace vs::soap {

// ---------------------------------------------------------------- attribute texts

std::vector<std::pair<std::string, std::string>> ParseAttributeText(std::string_view t) {
  // Accepts text such as [ReturnName="Total", Form="x"] and yields the pairs in order. Parsing is
  // all or nothing: a missing bracket, an empty name, an unclosed quote or a trailing comma gives
  // an empty list, not the pairs read so far. Text after the closing bracket is ignored.
  std::vector<std::pair<std::string, std::string>> out;
  size_t p = 0;
  const auto skipBlanks = [&] {
    while (p < t.size() && (t[p] == ' ' || t[p] == '\t')) ++p;
  };
  skipBlanks();
  if (p >= t.size() || t[p] != '[') return {};
  ++p;
  for (;;) {
    skipBlanks();
    size_t start = p;
    while (p < t.size() && (std::isalnum(static_cast<unsigned char>(t[p])) || t[p] == '_')) ++p;
    std::string name(t.substr(start, p - start));
    skipBlanks();
    if (name.empty() || p >= t.size() || t[p] != '=') return {};
    ++p;
    skipBlanks();
    if (p >= t.size() || t[p] != '"') return {};
    ++p;
    // The value runs to the next double quote and there is no escape, so a value can hold commas,
    // brackets and blanks but not a quote.
    start = p;
    while (p < t.size() && t[p] != '"') ++p;
    if (p >= t.size()) return {};
    out.emplace_back(std::move(name), std::string(t.substr(start, p - start)));
    ++p;
    skipBlanks();
    if (p < t.size() && t[p] == ',') {
      ++p;
      continue;
    }
    if (p < t.size() && t[p] == ']') return out;
    return {};
  }
}

// Attribute names are compared exactly, unlike the method and parameter names below, and the first
// of duplicate names wins. An empty result can mean an absent attribute, an empty value or
// malformed text.
std::string FindAttribute(std::string_view text, std::string_view name) {
  for (auto& [n, v] : ParseAttributeText(text))
    if (n == name) return v;
  return {};
}

// Values are written unescaped, so they must not contain a double quote if ParseAttributeText is
// to read them back. No attributes gives an empty string, not "[]".
std::string MakeAttributeText(const std::vector<std::pair<std::string, std::string>>& attrs) {
  if (attrs.empty()) return {};
  std::string s = "[";
  for (size_t i = 0; i < attrs.size(); ++i) {
    if (i) s += ", ";
    s += attrs[i].first + "=\"" + attrs[i].second + "\"";
  }
  return s + "]";
}

// ---------------------------------------------------------------- port types

const TMethodDecl* TInterfaceDecl::FindMethod(std::string_view name) const {
  for (const auto& m : Methods)
    if (::SameText(m.Name, name)) return &m;
  return nullptr;
}

// The caller must hold lock_. Comparison is by address, so two declarations with the same name
// count as different port types.
TInterfaceEntry* TInvokableClassRegistry::Find(const TInterfaceDecl& info) {
  for (auto& e : entries_)
    if (e->Decl == &info) return e.get();
  return nullptr;
}

const TInterfaceEntry* TInvokableClassRegistry::FindLocked(const TInterfaceDecl& info) const {
  for (auto& e : entries_)
    if (e->Decl == &info) return e.get();
  return nullptr;
}

// Finds or creates the entry, so method and parameter details can arrive in either order. The
// caller must hold lock_.
TMethodEntry& TInvokableClassRegistry::MethodOf(TInterfaceEntry& e, const std::string& name) {
  for (auto& m : e.Methods)
    if (::SameText(m.InternalName, name)) return m;
  e.Methods.emplace_back();
  e.Methods.back().InternalName = name;
  return e.Methods.back();
}

void TInvokableClassRegistry::RegisterInterface(const TInterfaceDecl& info, const std::string& ns,
                                                const std::string& wsdlEncoding,
                                                const std::string& doc,
                                                const std::string& extName) {
  std::lock_guard g(lock_);
  // The first registration wins; a repeated one changes nothing, not even the namespace.
  if (Find(info)) return;
  // Entries are allocated one by one so that the pointers handed out by the Find functions stay
  // valid when entries_ grows.
  auto e = std::make_unique<TInterfaceEntry>();
  e->Decl = &info;
  e->Name = info.Name;
  e->Guid = info.Guid;
  e->Module = info.Module;
  e->Namespace = ns;
  e->HasNamespace = !ns.empty();
  e->WSDLEncoding = wsdlEncoding;
  e->Documentation = doc;
  e->ExternalName = extName;
  entries_.push_back(std::move(e));
}

void TInvokableClassRegistry::RegisterDefaultSOAPAction(const TInterfaceDecl& info,
                                                        const std::string& action) {
  std::lock_guard g(lock_);
  if (auto* e = Find(info)) {
    e->DefaultSOAPAction = action;
    e->HasDefaultSOAPAction = true;
  }
}

void TInvokableClassRegistry::RegisterInvokeOptions(const TInterfaceDecl& info, uint32_t options) {
  std::lock_guard g(lock_);
  // Options accumulate over calls: registering 1 and then 4 leaves 5. No call here clears a bit.
  if (auto* e = Find(info)) e->InvokeOptions |= options;
}

void TInvokableClassRegistry::RegisterMethodInfo(const TInterfaceDecl& info,
                                                 const std::string& internalName,
                                                 const std::string& externalName,
                                                 const std::string& returnName,
                                                 uint32_t xmlOptions) {
  std::lock_guard g(lock_);
  auto* e = Find(info);
  if (!e) return;
  auto& m = MethodOf(*e, internalName);
  // A repeated call replaces these three values, while parameters already registered for the
  // method stay. ReturnAttrText is kept raw and parsed only in GetReturnName.
  m.ExternalName = externalName;
  m.ReturnAttrText = returnName;
  m.Options = xmlOptions;
}

void TInvokableClassRegistry::RegisterParamInfo(const TInterfaceDecl& info,
                                                const std::string& methodName,
                                                const std::string& internalParamName,
                                                const std::string& externalParamName,
                                                const std::string& ns, uint32_t xmlOptions) {
  std::lock_guard g(lock_);
  auto* e = Find(info);
  if (!e) return;
  auto& m = MethodOf(*e, methodName);
  TParamEntry* p = nullptr;
  for (auto& q : m.Params)
    if (::SameText(q.InternalName, internalParamName)) p = &q;
  if (!p) {
    m.Params.emplace_back();
    p = &m.Params.back();
    p->InternalName = internalParamName;
  }
  p->ExternalName = externalParamName;
  p->AttrText = ns;
  // Unlike the name and attribute text, which the last call replaces, parameter options are merged
  // with those registered before.
  p->Options |= xmlOptions;
}

const TInterfaceEntry* TInvokableClassRegistry::FindInterface(std::string_view name) const {
  std::lock_guard g(lock_);
  for (auto& e : entries_)
    if (::SameText(e->Name, name)) return e.get();
  return nullptr;
}

const TInterfaceEntry* TInvokableClassRegistry::FindInterfaceByGuid(std::string_view guid) const {
  std::lock_guard g(lock_);
  for (auto& e : entries_)
    if (::SameText(e->Guid, guid)) return e.get();
  return nullptr;
}

const TInterfaceEntry* TInvokableClassRegistry::FindInterface(const TInterfaceDecl& info) const {
  std::lock_guard g(lock_);
  return FindLocked(info);
}

std::vector<const TInterfaceEntry*> TInvokableClassRegistry::Interfaces() const {
  std::lock_guard g(lock_);
  std::vector<const TInterfaceEntry*> out;
  for (auto& e : entries_) out.push_back(e.get());
  return out;
}

const TMethodEntry* TInvokableClassRegistry::FindMethodEntry(const TInterfaceDecl& info,
                                                             std::string_view method) const {
  std::lock_guard g(lock_);
  const auto* e = FindLocked(info);
  if (!e) return nullptr;
  for (auto& m : e->Methods)
    if (::SameText(m.InternalName, method)) return &m;
  return nullptr;
}

// Falls back from the registered external name to the declared name, and last to the caller's
// text. Because matching ignores case, asking for "add" on a method declared as "Add" returns
// "Add".
std::string TInvokableClassRegistry::GetMethExternalName(const TInterfaceDecl& info,
                                                         std::string_view method) const {
  const auto* m = FindMethodEntry(info, method);
  if (m && !m->ExternalName.empty()) return m->ExternalName;
  const auto* decl = info.FindMethod(method);
  return decl ? decl->Name : std::string(method);
}

// Fills the operation name into the default action: "urn:calc#%operationName%" with method Add
// gives "urn:calc#Add". The result is empty when the port type is unknown or has no default
// action.
std::string TInvokableClassRegistry::GetActionURIOfMethod(const TInterfaceDecl& info,
                                                          std::string_view method) const {
  std::string action;
  {
    // The action is copied inside this block so that the lock is released before
    // GetMethExternalName, which takes the same lock again through FindMethodEntry.
    std::lock_guard g(lock_);
    const auto* e = FindLocked(info);
    if (!e || !e->HasDefaultSOAPAction) return {};
    action = e->DefaultSOAPAction;
  }
  const std::string op = GetMethExternalName(info, method);
  static const std::string kPattern = "%operationName%";
  // The search resumes after the inserted name; rescanning it would never end for a name that
  // itself contained the pattern.
  for (size_t p = action.find(kPattern); p != std::string::npos;
       p = action.find(kPattern, p + op.size()))
    action.replace(p, kPattern.size(), op);
  return action;
}

// An explicit ReturnName attribute wins. Otherwise a registered port type that is not document
// style uses "return", and the rest, including an unregistered one, use the external name plus
// "Result", such as "AddResult".
std::string TInvokableClassRegistry::GetReturnName(const TInterfaceDecl& info,
                                                   std::string_view method) const {
  const auto* m = FindMethodEntry(info, method);
  if (m) {
    std::string r = FindAttribute(m->ReturnAttrText, "ReturnName");
    if (!r.empty()) return r;
  }
  const auto* e = FindInterface(info);
  if (e && !e->IsDocument()) return "return";
  return GetMethExternalName(info, method) + "Result";
}

TParamEntry TInvokableClassRegistry::GetParamInfo(const TInterfaceDecl& info,
                                                  std::string_view method,
                                                  std::string_view param) const {
  const auto* m = FindMethodEntry(info, method);
  if (m) {
    std::lock_guard g(lock_);
    for (auto& p : m->Params)
      if (::SameText(p.InternalName, param)) return p;
  }
  // An unregistered parameter still yields a usable entry: its internal name is the requested one
  // and everything else keeps its default.
  TParamEntry none;
  none.InternalName = std::string(param);
  return none;
}

// ---------------------------------------------------------------- types

TRemRegEntry* TRemotableTypeRegistry::FirstOf(const TTypeInfo& info) {
  auto it = byInfo_.lower_bound(&info);  // the first entry of that type
  return it == byInfo_.end() || it->first != &info ? nullptr : it->second;
}

const TRemRegEntry* TRemotableTypeRegistry::FirstOfLocked(const TTypeInfo& info) const {
  auto it = byInfo_.lower_bound(&info);  // the first entry of that type
  return it == byInfo_.end() || it->first != &info ? nullptr : it->second;
}

void TRemotableTypeRegistry::Add(TRemRegEntry entry) {
  // The same type under the same Name is ignored even if the URI differs. Another Name adds an
  // alias that URIToInfo can resolve, while InfoToURI goes on reporting the first one.
  auto range = byInfo_.equal_range(entry.Info);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second->Name == entry.Name) return;
  entries_.push_back(std::make_unique<TRemRegEntry>(std::move(entry)));
  // Both indexes store this raw pointer, which stays valid because entries_ owns each entry
  // separately. The parameter has been moved from, so the keys are read through e.
  TRemRegEntry* e = entries_.back().get();
  byInfo_.emplace(e->Info, e);  // multimap keeps insertion order among equal keys
  byName_.emplace(std::make_pair(e->URI, e->XMLName()), e);  // keeps the first
}

void TRemotableTypeRegistry::RegisterXSClass(const TRecordType& cls, const std::string& uri,
                                             const std::string& name, const std::string& extName,
                                             bool isScalar, TObjectMultiRef multiRefOpt) {
  TRemRegEntry e;
  e.Info = &cls;
  e.URI = uri;
  e.Name = name;
  e.ExtName = extName;
  e.IsScalar = isScalar;
  e.IsClass = true;
  e.MultiRefOpt = multiRefOpt;
  std::lock_guard g(lock_);
  Add(std::move(e));
}

void TRemotableTypeRegistry::RegisterXSInfo(const TTypeInfo& info, const std::string& uri,
                                            const std::string& name, const std::string& extName) {
  TRemRegEntry e;
  e.Info = &info;
  e.URI = uri;
  e.Name = name;
  e.ExtName = extName;
  std::lock_guard g(lock_);
  Add(std::move(e));
}

void TRemotableTypeRegistry::RegisterExternalPropName(const TTypeInfo& cls,
                                                      const std::string& internalName,
                                                      const std::string& externalName) {
  std::lock_guard g(lock_);
  // The text goes to the type's first entry. Pairs are appended and lookup takes the first match,
  // so a second text for the same member has no effect.
  if (auto* e = FirstOf(cls)) e->PropNames.emplace_back(internalName, externalName);
}

bool TRemotableTypeRegistry::InfoToURI(const TTypeInfo& info, std::string& uri,
                                       std::string& xmlName) const {
  // Simple types without a module are XML Schema built-ins and need no registration. When the
  // function returns false, both output strings are left untouched.
  if (info.Module.empty() && info.Kind == TTypeKind::Simple) {
    uri = kXsdNamespace;
    xmlName = info.Name;
    return true;
  }
  std::lock_guard g(lock_);
  const auto* e = FirstOfLocked(info);
  if (!e) return false;
  uri = e->URI;
  xmlName = e->XMLName();
  return true;
}

const TTypeInfo* TRemotableTypeRegistry::URIToInfo(std::string_view uri,
                                                   std::string_view xmlName) const {
  // A name that is not a built-in falls through to the table, so types registered under the schema
  // namespace are found too. Names must match exactly, including case.
  if (uri == kXsdNamespace)
    if (const auto* b = BuiltinTypeByXsdName(xmlName)) return b;
  std::lock_guard g(lock_);
  auto it = byName_.find(std::make_pair(std::string(uri), std::string(xmlName)));
  return it == byName_.end() ? nullptr : it->second->Info;
}

std::string TRemotableTypeRegistry::GetExternalPropName(const TRecordType& cls,
                                                        std::string_view member) const {
  std::lock_guard g(lock_);
  // Walks from the class towards its base, so a text registered on a derived class overrides an
  // inherited one. Unregistered classes on the way are skipped.
  for (const TRecordType* t = &cls; t; t = t->Base)
    if (const auto* e = FirstOfLocked(*t))
      for (auto& [m, ext] : e->PropNames)
        if (m == member) return ext;
  return {};
}

// Tries the ArrayItemName attribute, then the element type's registered or schema name, then its
// declared name, and last "item". A list of a built-in named int thus gets <int> style items named
// "int" unless the attribute says otherwise. It takes no lock itself, since the functions it calls
// do.
std::string TRemotableTypeRegistry::ArrayItemName(const TRecordType& cls,
                                                  const TMemberInfo& member) const {
  std::string item = FindAttribute(GetExternalPropName(cls, member.Name), "ArrayItemName");
  if (!item.empty()) return item;
  if (member.Type && member.Type->Kind == TTypeKind::List) {
    const auto* el = static_cast<const TListType*>(member.Type)->Element;
    std::string uri, name;
    if (el && InfoToURI(*el, uri, name)) return name;
    if (el) return el->Name;
  }
  return "item";
}

std::vector<const TRemRegEntry*> TRemotableTypeRegistry::Entries(std::string_view module) const {
  std::lock_guard g(lock_);
  std::vector<const TRemRegEntry*> out;
  // An empty module name selects every entry. Results come in registration order and remain owned
  // by the registry.
  for (auto& e : entries_)
    if (module.empty() || e->Info->Module == module) out.push_back(e.get());
  return out;
}

TInvokableClassRegistry& InvRegistry() {
  // Built on the first call, so registrations run from static initialisers in other source files
  // work whatever their order.
  static TInvokableClassRegistry r;
  return r;
}

TRemotableTypeRegistry& RemClassRegistry() {
  static TRemotableTypeRegistry r;
  return r;
}

std::string XmlNameOf(const TTypeInfo& info) {
  std::string uri, name;
  return RemClassRegistry().InfoToURI(info, uri, name) ? name : info.Name;
}

std::string NamespaceOf(const TTypeInfo& info) {
  std::string uri, name;
  // An empty result stands for an unregistered type as well as for one registered with an empty
  // URI.
  return RemClassRegistry().InfoToURI(info, uri, name) ? uri : std::string();
}

}  // namespace vs::soap
