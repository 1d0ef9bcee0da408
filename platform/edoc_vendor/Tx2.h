#pragma once
// TX2 text to the XML of a published layout, driven by the layout's tables:
//  - the structure: for each complex element (by its path from the document's root), its
//    children in the order the schema gives them;
//  - the fields: each TX2 field identifier and the path of its element or attribute ("@name")
//    from the root; a segment "{name}" is a choice among groups that the layout's chooser makes
//    from the values of the block the field is in ("{ICMS}" -> "ICMS00" by the CST); an empty
//    path is a field the layout no longer has and is dropped;
//  - the blocks: the words that open and close a repeatable group (an item, a part) and the path
//    of the element each opening makes. A field inside a block whose path lies outside the
//    block's element belongs to the enclosing block.
// Values are written as they come (trimmed); an empty value writes nothing.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vs::edoc_vendor {

struct TEstruturaLayout {
    const char* caminho;  // "infNFe/ide"
    const char* filhos;   // "cUF cNF natOp ..."
};

struct TCampoLayout {
    const char* identificador;  // "cUF_B02" (compared without case)
    const char* caminho;        // "infNFe/ide/cUF", "infNFe/@Id", "" (dropped)
};

struct TBlocoLayout {
    const char* abre;     // "INCLUIRITEM", "INCLUIRPARTE=DI" (compared without case)
    const char* fecha;    // "SALVARITEM"
    const char* caminho;  // "infNFe/det"; "" for a bracket that makes no element
};

// The values of one block, by identifier in capitals.
using TValoresBloco = std::map<std::string, std::string>;

struct TLayoutTx2 {
    std::string nome;          // for messages: "NF-e 4.00"
    std::string raiz;          // "NFe"
    std::string ns;            // "http://www.portalfiscal.inf.br/nfe"
    std::string abreDocumento;   // "INCLUIR"; "" when the whole text is one document
    std::string fechaDocumento;  // "SALVAR"
    std::vector<TEstruturaLayout> estrutura;
    std::vector<TCampoLayout> campos;
    std::vector<TBlocoLayout> blocos;
    // Resolves "{name}" for a block; "" when the block gives no way to choose (the field is
    // then dropped).
    std::function<std::string(const std::string& escolha, const TValoresBloco& valores)> escolhe;
};

// Each document of the text as XML (root element with the layout's namespace, no declaration).
// Raises EspdError for an unknown field identifier, a bracket closed without being open or
// left open, or a field line outside any document.
std::vector<std::string> ConverteTx2(const TLayoutTx2& layout, const std::string& texto);

const TLayoutTx2& LayoutNFe();
const TLayoutTx2& LayoutCTe();
const TLayoutTx2& LayoutMDFe();

}  // namespace vs::edoc_vendor
