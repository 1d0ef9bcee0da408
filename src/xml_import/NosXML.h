#pragma once
// Walking a bound document without creating anything: the import reads paths, repeated
// siblings and the last of a list through these, so an absent element stays absent (reads
// through the views create the elements they miss) and text nodes between the elements of an
// indented document are skipped.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/xml/XMLIntf.h"

namespace vs::xml_import {

// The first child element named Nome (any name when empty); nullptr when there is none.
IXMLNodePtr PrimeiroFilho(const IXMLNodePtr& No, std::string_view Nome);
// The last child element named Nome; nullptr when there is none.
IXMLNodePtr UltimoFilho(const IXMLNodePtr& No, std::string_view Nome);
// The next sibling element named Nome (any element when empty), past text and comments.
IXMLNodePtr ProximoIrmao(const IXMLNodePtr& No, std::string_view Nome);
// The element at a slash-separated path of first children below No; nullptr when absent.
IXMLNodePtr Caminho(const IXMLNodePtr& No, std::string_view Path);
// The text of the element at Path below No ("" when absent or not a text element).
std::string TextoEm(const IXMLNodePtr& No, std::string_view Path);

// The child elements of No, each name's first, found in one walk of its children: an item's
// product element is asked a dozen names, and each walk names every child it passes. Taken
// when the names are asked; an element added to No later is not seen.
class TFilhosXML {
public:
    explicit TFilhosXML(const IXMLNodePtr& No);
    // As PrimeiroFilho(No, Nome) for a non-empty name.
    IXMLNodePtr Primeiro(std::string_view Nome) const;
    // As TextoEm(No, Nome) for a name without a slash.
    std::string TextoEm(std::string_view Nome) const;

private:
    std::vector<std::pair<std::string, IXMLNodePtr>> filhos_;
};

}  // namespace vs::xml_import
