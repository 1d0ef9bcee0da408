// SOAP run time: SOAP 1.1 envelopes written from and read into registered types.
//
// The port type's invoke options choose the form:
// - document style (ioDocument), always literal: the body holds one element named after the
//   operation in the port type's namespace, with one child per parameter in that namespace;
//   a record's members are elements in the namespace under which its class is registered
//   (none for an unqualified member), in member order; the reply's result is the child named
//   by the operation's ReturnName;
// - rpc style, encoded unless ioLiteral: the same operation element, parameters and members
//   unqualified, every value with its xsi:type, lists as SOAP-encoded arrays; replies may use
//   multi-reference values (href/id).
// A member is written only when its stored test is true. An absent object (record, date-time,
// decimal, null variant) is written as xsi:nil="true" when the member or parameter is nillable
// and left out otherwise. A list is a wrapper element holding one element per item, named by
// the member's ArrayItemName; an unbounded member repeats itself per item instead. Reading
// matches elements by local name, sets each member found through its write accessor (so it is
// specified) and ignores elements that the record does not declare.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/SoapRegistry.h"

namespace vs::soap {

struct TSoapReply {
  TSoapValue Result;  // kind None for a procedure
  std::vector<std::pair<std::string, TSoapValue>> OutParams;  // in-out and out parameters
  const TSoapValue* Out(std::string_view name) const;
};

// Writes the request of one operation. Args holds one value per parameter that is not out-only,
// in parameter order, each of the parameter's kind. ESOAPError on a count or kind mismatch and
// when the port type is not registered.
std::string BuildSoapRequest(const TInterfaceDecl& intf, std::string_view method,
                             const std::vector<TSoapValue>& args);

// Reads the reply of one operation. A SOAP fault in it is raised as ESOAPFault (carrying
// httpStatus); an unreadable reply is an ESOAPError.
TSoapReply ParseSoapResponse(const TInterfaceDecl& intf, std::string_view method,
                             std::string_view xml, int httpStatus = 200);

// When the text is a SOAP envelope with a fault in its body, raises it as ESOAPFault.
void RaiseIfSoapFault(std::string_view xml, int httpStatus);

}  // namespace vs::soap
