#pragma once
// Reading a received document (a supplier's NF-e or CT-e, an authority's reply) straight from
// pugixml, by the rules the DOM reads it with (XMLIntf.h), so that every reader sees the values
// the document's signature covers: text and CDATA joined, comments and processing instructions
// passed over, the white space beside them kept.

#include <string>
#include <string_view>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

// Parses text into dom as TXMLDocument parses a received text (its encodings, no document type,
// no entity references but the predefined ones, nothing beside the root element, its default
// size and depth limits). "" when parsed; else why the text is refused (dom is then empty).
std::string ParseReceivedXml(pugi::xml_document& dom, std::string_view text);
// The same, keeping every white space text the document holds, the layout's between elements
// too, as its canonical form reads it.
std::string ParseReceivedXmlWithLayout(pugi::xml_document& dom, std::string_view text);

// The text of an element as canonical XML reads it: its text and CDATA children joined, comments
// and processing instructions passed over. "" for a null node and for an element that holds
// another element.
std::string XmlElementText(const pugi::xml_node& el);
