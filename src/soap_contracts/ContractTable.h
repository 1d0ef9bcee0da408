// SOAP contract tables: one declarative table per contract module drives the port type's
// declaration, the record, list, enumeration and named text types, and their registration with
// the SOAP run time's registries (platform/net/SoapRegistry.h). Records are generic
// (vs::soap::TRemotable) and typed by the table: a record class is a name with its members,
// kinds and flags; values are held and checked by the run time.
//
// ============================================================== TABLE FORMAT
//
// A table is plain text, one declaration per line. '#' starts a comment line; blank lines are
// ignored. Tokens are separated by blanks; a token containing blanks is written in double
// quotes. Names are the wire names, letter for letter. Order matters in three places: member
// order is element order; operation order is declaration order; type declaration order is
// registration order.
//
//   contract <Module>
//       First declaration: the contract module's name (WSCargas, WSNFe, WS_CEP ...).
//
//   ns <alias> <uri>
//       A namespace alias. <uri> is a full URI or URN, or dc:<CLR namespace>, which stands for
//       the .NET data-contract namespace "http://schemas.datacontract.org/2004/07/<CLR ns>".
//       Predefined aliases: tempuri (http://tempuri.org/, the .NET service namespace), arrays
//       (.NET serialization arrays), message (.NET message contracts), xsd. Wherever a
//       namespace is asked for, an alias, a dc: form or a full URI may be given.
//
//   elements auto
//       Every record class gets an element class: a class deriving from it, adding nothing,
//       registered under the same namespace and XML name directly after the record class and
//       its item names. Its name is the XML name unless the record says element=... .
//       Without this line a record has an element class only when it says element=<Name>.
//
//   porttype <Name> <GUID> ns=<ns> action=<pattern> [encoding=utf-8] [options=<list>]
//            [entries=derived|none]
//       The port type. action is the default SOAP action, with %operationName% standing for
//       the operation's name. options: comma-separated document, literal, soap12 (none: rpc
//       style, encoded). entries=derived (the default) registers, per operation, method info
//       (no external name, [ReturnName="<op>Result"], options 5) and parameter info by these
//       rules; entries=none registers neither:
//         record or list parameter   [Namespace="<type's namespace>"] (+ ArrayItemName for a
//                                    list: the XML name of its element type), options 4
//         enumeration parameter      [Namespace="<enumeration's namespace>"], options 0
//         text parameter             empty attribute text, options 4
//         nillable parameter         (boolean, decimal, date-time marked nillable) empty, 4
//         other parameters           no entry (32-bit integers, plain booleans ...)
//         the result "<op>Result"    [Namespace="<result type's namespace>"], options 4
//
//   op <Name> [-> <ResultType>]
//     <param> <Type> [in|inout|out] [nillable] [unqualified] [noentry] [options=<n>]
//                    [ns=<ns>] [item=<ItemName>]
//       An operation (declaration order = the port type's order) and, on the indented lines
//       below it, its parameters in order. Without "->" the operation is a procedure. noentry,
//       options, ns and item override the derived parameter entry.
//
//   in <ns>
//       Sets the namespace of the type declarations that follow (until the next "in").
//
//   enum <Name> [xml=<XmlName>] [ns=<ns>] : <Value> <Value> ...
//       An enumeration; values in ordinal order, wire names letter for letter. Values may go on
//       over indented lines that begin with ':'.
//
//   list <Name> of <ElementType> [xml=<XmlName>] [ns=<ns>]
//       A list type. Its namespace is that of the current "in" (for lists of records the
//       namespace of the element's record type, as the contracts have it). "of byte" makes a
//       byte list (StreamBody): one base64 text on the wire, its parameter entry carries only
//       [Namespace="..."] with options 0, and it has no item name.
//
//   text <Name> [xml=<XmlName>] [ns=<ns>]
//       A named text type (a distinct type whose value is a text).
//
//   record <Name> [xml=<XmlName>] [ns=<ns>] [element=<Name>|element=-|element=later]
//     <Member> <Type> [optional] [nillable] [unqualified] [unbounded] [attribute] [item=<Name>]
//       A record class and, on the indented lines below it, its members in element order.
//       Flags: optional (1: written only once set through its write accessor), nillable (4: an
//       absent object travels as xsi:nil), unqualified (8), unbounded (2: list items repeat
//       inline), attribute (16). No flag: always written. A member of a list type gets an item
//       name entry ([ArrayItemName="..."], default the XML name of the list's element type).
//       element=- : no element class; element=later : its element class comes at a later
//       "element" line.
//
//   element <Name> of <RecordClass>
//       Registers the element class of a record declared with element=later, at this place.
//
// Type words: string, int (32-bit), long (64-bit), double, boolean, datetime (TXSDateTime),
// decimal (TXSDecimal), variant (any simple value), bytes (base64Binary), or the name of a type of the same table
// (record class, list, enumeration, named text type; it may be declared further down).
// XML names: when xml= is not given, a name ending in a digit drops that one digit
// (Empresa3 -> "Empresa", ArrayOfPedido2 -> "ArrayOfPedido"); any other name is its own XML
// name. Record classes are registered with their XML name as external name; element classes,
// lists, enumerations and text types only when their XML name differs from their name.
//
// ============================================================== HOW TO ADD A CONTRACT
//
// 1. Write src/soap_contracts/<Module>.contract.inc: a comment line, then the table inside a
//    raw string literal R"~~~~( ... )~~~~" (see WSCargas.contract.inc). Transcribe the
//    contract's namespaces as ns aliases, its port type and operations in declaration order,
//    then its types in registration order, each record's members in element order with their
//    flags (optional / optional nillable / nillable / none).
// 2. Write <Module>.h/.cpp after WSCargas.h/.cpp: the module's TContract, parsed once from the
//    table on first use, its port type, and <Module>_Initialize/_Finalize entry points.
//    Every .cpp of this folder is built into vs_soap_contracts; nothing to add to CMake.
// 3. Call <Module>_Initialize() from RegisterAllContracts() (SoapContracts.cpp) at its place
//    in the module order, and <Module>_Finalize() from UnregisterAllContracts().
// 4. Test the declared and registered counts against the contract's stated counts, a few
//    golden requests and a reply (see tests/src/soap_contracts/CargasContractTest.cpp).
//    A table with a fault fails to parse with an ESOAPError naming the line.
// Records: contract.New("Class") makes an empty record; Set*/Get* by member name are the
// write accessors and readers; see platform/net/SoapTypes.h. Calls: THTTPRIO in
// platform/net/SoapClient.h.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/SoapRegistry.h"

namespace vs::soap {

// Namespace URIs of the .NET platform that the services run on.
extern const char* const kDataContractBase;        // http://schemas.datacontract.org/2004/07/
extern const char* const kSerializationArraysNamespace;
extern const char* const kMessageNamespace;
extern const char* const kTempUriNamespace;        // http://tempuri.org/

class TContract {
 public:
  // Parses a table. ESOAPError naming the line on any fault of the table.
  static std::unique_ptr<TContract> Parse(std::string_view text);
  ~TContract();

  const std::string& Module() const { return module_; }
  const TInterfaceDecl* PortType() const { return portType_.get(); }

  // Types of this contract by their own name; nullptr when none.
  const TTypeInfo* FindType(std::string_view name) const;
  // The record or element class of that name; ESOAPError when there is none.
  const TRecordType& Record(std::string_view className) const;
  const TEnumType& Enum(std::string_view name) const;
  const TListType& List(std::string_view name) const;
  // A new empty record of a record or element class.
  std::unique_ptr<TRemotable> New(std::string_view className) const;

  // The module's initialization: registers the contract once per process (init counter at 0),
  // the port type before its types. Finalize steps the counter back and removes nothing.
  void Initialize();
  void Finalize();
  int InitCounter() const { return initCounter_; }

  struct TCounts {
    int Records = 0, ElementClasses = 0, Lists = 0, Enums = 0, Texts = 0;
    int Members = 0, ItemNames = 0;
    int Operations = 0, ParamEntries = 0;
    int TypeEntries() const { return Records + ElementClasses + Lists + Enums + Texts; }
  };
  // What the table declares and what Initialize registers.
  const TCounts& Counts() const { return counts_; }

  // One registration step of the type order.
  struct TStep {
    enum TKind { Class, Info, PropName } Kind = Info;
    const TTypeInfo* Type = nullptr;
    std::string URI, Name, ExtName;  // Class and Info
    std::string Member, AttrText;    // PropName
  };
  struct TMethodReg {
    std::string Name, ReturnAttrText;
    uint32_t Options = 0;
    std::vector<TParamEntry> Params;  // in registration order, the result last
  };
  const std::vector<TStep>& Steps() const { return steps_; }
  const std::vector<TMethodReg>& MethodEntries() const { return methods_; }
  // The namespace URI of a type of this contract ("" when not one of its types).
  std::string NamespaceOf(const TTypeInfo& type) const;

 private:
  TContract() = default;
  friend class TContractParser;
  void RegisterPortType() const;
  void RegisterTypes() const;

  std::string module_;
  std::unique_ptr<TInterfaceDecl> portType_;
  std::string portNamespace_, wsdlEncoding_, soapAction_;
  uint32_t invokeOptions_ = 0;
  std::vector<std::unique_ptr<TTypeInfo>> types_;
  std::map<std::string, TTypeInfo*, std::less<>> byName_;
  std::map<const TTypeInfo*, std::string> namespaces_;
  std::vector<TStep> steps_;
  std::vector<TMethodReg> methods_;
  TCounts counts_;
  int initCounter_ = 0;
};

}  // namespace vs::soap
