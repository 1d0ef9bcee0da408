// SOAP run time: the two process-wide registries.
//
// TInvokableClassRegistry holds the port types (interfaces) with their namespace, default SOAP
// action, invoke options and the method and parameter information of their operations.
// TRemotableTypeRegistry maps types (record classes, element classes, list types, enumerations,
// named simple types) to their namespace and XML name and back, and keeps the external names
// (item names of list members) of record classes.
//
// Both are filled once at library load by the contract modules and then only read. Every
// operation takes the registry's own lock. Registering something twice changes nothing.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/SoapTypes.h"

namespace vs::soap {

// ---------------------------------------------------------------- attribute texts

// An attribute text, as a return name, a parameter namespace or an item name is given to the
// registries: [Name="value", Other="value"]. Parse returns the pairs in order (empty for an empty
// or malformed text); Find gives one value or "".
std::vector<std::pair<std::string, std::string>> ParseAttributeText(std::string_view text);
std::string FindAttribute(std::string_view text, std::string_view name);
std::string MakeAttributeText(const std::vector<std::pair<std::string, std::string>>& attrs);

// ---------------------------------------------------------------- port types

enum class TParamDirection : uint8_t { In, InOut, Out };

struct TParamDecl {
  std::string Name;
  const TTypeInfo* Type = nullptr;
  TParamDirection Direction = TParamDirection::In;
};

struct TMethodDecl {
  std::string Name;
  std::vector<TParamDecl> Params;
  const TTypeInfo* Result = nullptr;  // nullptr: a procedure
};

// The declaration of a port type: its operations in declaration order.
struct TInterfaceDecl {
  std::string Name;
  std::string Guid;    // "{8-4-4-4-12}"
  std::string Module;  // contract module that declares it
  std::vector<TMethodDecl> Methods;
  const TMethodDecl* FindMethod(std::string_view name) const;  // letter case ignored
};

enum TInvokeOption : uint32_t {
  ioDefault = 0,
  ioDocument = 1,  // document style (otherwise rpc)
  ioLiteral = 2,   // literal use with rpc style (document style is always literal)
  ioSOAP12 = 4,
};

struct TParamEntry {
  std::string InternalName;
  std::string ExternalName;
  std::string AttrText;  // [Namespace="...", ArrayItemName="..."]
  uint32_t Options = 0;  // IS_* bits
};

struct TMethodEntry {
  std::string InternalName;
  std::string ExternalName;
  std::string ReturnAttrText;  // [ReturnName="..."]
  uint32_t Options = 0;
  std::vector<TParamEntry> Params;
};

struct TInterfaceEntry {
  const TInterfaceDecl* Decl = nullptr;
  std::string Name, Guid, Module;
  std::string Namespace;
  bool HasNamespace = false;
  std::string WSDLEncoding, Documentation, ExternalName;
  std::string DefaultSOAPAction;
  bool HasDefaultSOAPAction = false;
  uint32_t InvokeOptions = ioDefault;
  std::vector<TMethodEntry> Methods;

  bool IsDocument() const { return (InvokeOptions & ioDocument) != 0; }
  bool IsLiteral() const { return IsDocument() || (InvokeOptions & ioLiteral) != 0; }
};

class TInvokableClassRegistry {
 public:
  void RegisterInterface(const TInterfaceDecl& info, const std::string& ns,
                         const std::string& wsdlEncoding, const std::string& doc = {},
                         const std::string& extName = {});
  void RegisterDefaultSOAPAction(const TInterfaceDecl& info, const std::string& action);
  void RegisterInvokeOptions(const TInterfaceDecl& info, uint32_t options);
  void RegisterMethodInfo(const TInterfaceDecl& info, const std::string& internalName,
                          const std::string& externalName, const std::string& returnName,
                          uint32_t xmlOptions);
  void RegisterParamInfo(const TInterfaceDecl& info, const std::string& methodName,
                         const std::string& internalParamName,
                         const std::string& externalParamName, const std::string& ns,
                         uint32_t xmlOptions);

  // Look-ups. The entries are never removed, so the pointers stay valid.
  const TInterfaceEntry* FindInterface(std::string_view name) const;
  const TInterfaceEntry* FindInterfaceByGuid(std::string_view guid) const;
  const TInterfaceEntry* FindInterface(const TInterfaceDecl& info) const;
  std::vector<const TInterfaceEntry*> Interfaces() const;

  // The operation's SOAP action: the default action with %operationName% replaced.
  std::string GetActionURIOfMethod(const TInterfaceDecl& info, std::string_view method) const;
  // The operation's wire name (its external name, else its own).
  std::string GetMethExternalName(const TInterfaceDecl& info, std::string_view method) const;
  // The result's element name: ReturnName of the method entry, else the operation's name
  // followed by "Result" in document style and "return" in rpc style.
  std::string GetReturnName(const TInterfaceDecl& info, std::string_view method) const;
  // A parameter's entry; one with empty texts and options 0 when none was registered.
  TParamEntry GetParamInfo(const TInterfaceDecl& info, std::string_view method,
                           std::string_view param) const;
  const TMethodEntry* FindMethodEntry(const TInterfaceDecl& info, std::string_view method) const;

 private:
  TInterfaceEntry* Find(const TInterfaceDecl& info);
  const TInterfaceEntry* FindLocked(const TInterfaceDecl& info) const;
  static TMethodEntry& MethodOf(TInterfaceEntry& e, const std::string& name);

  mutable std::mutex lock_;
  std::vector<std::unique_ptr<TInterfaceEntry>> entries_;
};

// ---------------------------------------------------------------- types

enum TObjectMultiRef : uint8_t { ocDefault, ocMultiRef, ocNoMultiRef };

struct TRemRegEntry {
  const TTypeInfo* Info = nullptr;
  std::string URI;
  std::string Name;
  std::string ExtName;
  bool IsScalar = false;
  bool IsClass = false;
  TObjectMultiRef MultiRefOpt = ocDefault;
  std::vector<std::pair<std::string, std::string>> PropNames;  // member, attribute text

  const std::string& XMLName() const { return ExtName.empty() ? Name : ExtName; }
};

class TRemotableTypeRegistry {
 public:
  void RegisterXSClass(const TRecordType& cls, const std::string& uri, const std::string& name,
                       const std::string& extName = {}, bool isScalar = false,
                       TObjectMultiRef multiRefOpt = ocDefault);
  void RegisterXSInfo(const TTypeInfo& info, const std::string& uri, const std::string& name,
                      const std::string& extName = {});
  void RegisterExternalPropName(const TTypeInfo& cls, const std::string& internalName,
                                const std::string& externalName);

  // The namespace and XML name of a type: of its first entry; built-in simple types answer
  // with the XML Schema namespace. False when the type is not registered.
  bool InfoToURI(const TTypeInfo& info, std::string& uri, std::string& xmlName) const;
  // The type first registered under a namespace and XML name (built-ins of the XML Schema
  // namespace too); nullptr when none.
  const TTypeInfo* URIToInfo(std::string_view uri, std::string_view xmlName) const;
  // The external name registered for a member of a record class (searched from the class up
  // through the record class an element class derives from), or "" when none.
  std::string GetExternalPropName(const TRecordType& cls, std::string_view member) const;
  // The element name of each item of a list member: the registered ArrayItemName, else the
  // XML name of the list's element type.
  std::string ArrayItemName(const TRecordType& cls, const TMemberInfo& member) const;

  // Entries, in registration order, optionally of one module only.
  std::vector<const TRemRegEntry*> Entries(std::string_view module = {}) const;

 private:
  TRemRegEntry* FirstOf(const TTypeInfo& info);
  const TRemRegEntry* FirstOfLocked(const TTypeInfo& info) const;
  void Add(TRemRegEntry entry);

  mutable std::mutex lock_;
  std::vector<std::unique_ptr<TRemRegEntry>> entries_;
  std::multimap<const TTypeInfo*, TRemRegEntry*> byInfo_;
  std::map<std::pair<std::string, std::string>, TRemRegEntry*> byName_;  // first entry only
};

// The process-wide instances.
TInvokableClassRegistry& InvRegistry();
TRemotableTypeRegistry& RemClassRegistry();

// Shorthand for XML-name look-ups of a value's type (the registered XML name, else the type's
// own name) and namespace (the registered one, else "").
std::string XmlNameOf(const TTypeInfo& info);
std::string NamespaceOf(const TTypeInfo& info);

}  // namespace vs::soap
