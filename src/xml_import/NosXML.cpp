/*
 * Finds elements in an XML tree by walking child and sibling lists, comparing local names and
 * passing over nodes that are not elements. Elemento is the shared test of the child and sibling
 * searches, where an empty name accepts any element. Caminho chains PrimeiroFilho along a path and
 * TextoEm reads the text at its end, so a missing step comes out as nullptr or an empty string.
 * TFilhosXML makes the child walk once and answers by name from the pairs it kept.
 */
#include "src/xml_import/NosXML.h"

namespace vs::xml_import {

namespace {

bool Elemento(const IXMLNodePtr& n, std::string_view nome) {
    return n && n->NodeType() == ntElement && (nome.empty() || n->LocalName() == nome);
}

}  // namespace

IXMLNodePtr PrimeiroFilho(const IXMLNodePtr& No, std::string_view Nome) {
    if (!No) return nullptr;
    TXMLNodeList& filhos = No->ChildNodes();
    for (int i = 0; i < filhos.Count(); ++i)
        if (IXMLNodePtr n = filhos.Nodes(i); Elemento(n, Nome)) return n;
    return nullptr;
}

IXMLNodePtr UltimoFilho(const IXMLNodePtr& No, std::string_view Nome) {
    if (!No) return nullptr;
    TXMLNodeList& filhos = No->ChildNodes();
    for (int i = filhos.Count() - 1; i >= 0; --i)
        if (IXMLNodePtr n = filhos.Nodes(i); Elemento(n, Nome)) return n;
    return nullptr;
}

IXMLNodePtr ProximoIrmao(const IXMLNodePtr& No, std::string_view Nome) {
    for (IXMLNodePtr n = No ? No->NextSibling() : nullptr; n; n = n->NextSibling())
        if (Elemento(n, Nome)) return n;
    return nullptr;
}

IXMLNodePtr Caminho(const IXMLNodePtr& No, std::string_view Path) {
    IXMLNodePtr n = No;
    while (n && !Path.empty()) {
        std::size_t barra = Path.find('/');
        // For "a/b" the first pass looks for a and leaves "b"; the second finds no slash and takes
        // the whole rest. There is no backtracking: when the first a has no b, a later a is not
        // tried.
        n = PrimeiroFilho(n, Path.substr(0, barra));
        Path = barra == std::string_view::npos ? std::string_view() : Path.substr(barra + 1);
    }
    return n;
}

std::string TextoEm(const IXMLNodePtr& No, std::string_view Path) {
    IXMLNodePtr n = Caminho(No, Path);
    if (!n || !n->IsTextElement()) return {};
    return n->Text();
}

TFilhosXML::TFilhosXML(const IXMLNodePtr& No) {
    if (!No) return;
    TXMLNodeList& filhos = No->ChildNodes();
    const int total = filhos.Count();  // (the walk only reads the node)
    filhos_.reserve(static_cast<std::size_t>(total));
    for (int i = 0; i < total; ++i) {
        IXMLNodePtr n = filhos.Nodes(i);
        // In the document's order: a name's first element is the first found.
        if (n && n->NodeType() == ntElement) filhos_.emplace_back(n->LocalName(), n);
    }
}

IXMLNodePtr TFilhosXML::Primeiro(std::string_view Nome) const {
    // An empty name matches no stored element here, unlike in PrimeiroFilho.
    for (const auto& [nome, no] : filhos_)
        if (nome == Nome) return no;
    return nullptr;
}

std::string TFilhosXML::TextoEm(std::string_view Nome) const {
    IXMLNodePtr no = Primeiro(Nome);
    return no && no->IsTextElement() ? no->Text() : std::string();
}

}  // namespace vs::xml_import
