// The TX2 reader and the XML writer behind ConverterLoteParaXml, GerarXMLporTX2 and
// ConverterTx2ParaXml (the layouts' tables are in Layout*.cpp).

#include "platform/edoc_vendor/Tx2.h"

#include <pugixml.hpp>

#include <algorithm>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "platform/edoc_vendor/Componentes.h"

namespace vs::edoc_vendor {

namespace {

// Changes only the letters a to z, leaving the bytes of accented ones alone. The tables' keys and
// the words read from the text both pass through here, which is why TX2 words match in any mix of
// cases.
std::string Maiusculas(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string Apara(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// An empty path gives no segments, not one empty segment; ConverteTx2 relies on that to recognise
// a block that makes no element.
std::vector<std::string> Segmentos(const std::string& caminho) {
    std::vector<std::string> r;
    size_t i = 0;
    while (i <= caminho.size() && !caminho.empty()) {
        size_t j = caminho.find('/', i);
        r.push_back(caminho.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return r;
}

std::string Junta(const std::vector<std::string>& s, size_t n) {
    std::string r;
    for (size_t i = 0; i < n && i < s.size(); ++i) r += (i ? "/" : "") + s[i];
    return r;
}

// The compiled tables of one layout.
struct Tabelas {
    // The maps hold pointers to the layout's own entries, so the layout must outlive them and its
    // lists must not change once compiled.
    std::unordered_map<std::string, const TCampoLayout*> campos;          // identifier in capitals
    std::unordered_map<std::string, const TBlocoLayout*> aberturas;       // opening word in capitals
    std::unordered_map<std::string, const TBlocoLayout*> fechamentos;
    std::unordered_map<std::string, std::vector<std::string>> estrutura;  // path -> children
};

// Compiles a layout on its first use and finds it again by its address, so a copy of a layout is
// compiled separately.
const Tabelas& Compila(const TLayoutTx2& l) {
    static std::map<const TLayoutTx2*, std::unique_ptr<Tabelas>> cache;
    auto& t = cache[&l];
    if (t) return *t;
    t = std::make_unique<Tabelas>();
    for (const auto& c : l.campos) t->campos[Maiusculas(c.identificador)] = &c;
    for (const auto& b : l.blocos) {
        t->aberturas[Maiusculas(b.abre)] = &b;
        t->fechamentos[Maiusculas(b.fecha)] = &b;
    }
    // The order of the names in filhos is the order of the elements in the XML; Posicao turns it
    // into a number.
    for (const auto& e : l.estrutura) {
        std::istringstream in(e.filhos);
        std::vector<std::string> filhos;
        for (std::string f; in >> f;) filhos.push_back(f);
        t->estrutura[e.caminho] = std::move(filhos);
    }
    return *t;
}

// An element of the output while it is being built. Children stand in order of arrival until Grava
// sorts them.
struct No {
    std::string nome, texto;
    std::vector<std::pair<std::string, std::string>> atributos;
    std::vector<std::unique_ptr<No>> filhos;

    // Searches from the end, so a value goes to the latest occurrence of a repeated element; novo
    // forces another occurrence. The pointer returned survives later additions, because the vector
    // moves only the unique_ptrs.
    No* Filho(const std::string& n, bool novo) {
        if (!novo)
            for (auto it = filhos.rbegin(); it != filhos.rend(); ++it)
                if ((*it)->nome == n) return it->get();
        filhos.push_back(std::make_unique<No>());
        filhos.back()->nome = n;
        return filhos.back().get();
    }
};

// A bracket of the text as it was read: filhos owns the nested ones and pai only points back.
struct Bloco {
    const TBlocoLayout* def = nullptr;  // null for the document
    Bloco* pai = nullptr;
    std::vector<std::string> container;  // the path of its element; empty for the document
    bool transparente = false;           // a bracket that makes no element
    std::vector<std::pair<const TCampoLayout*, std::string>> campos;
    std::vector<std::unique_ptr<Bloco>> filhos;
    // The block's values by identifier in capitals, for the layout's escolhe. They are complete
    // before writing starts, so a choice may depend on a field that comes later in the block.
    TValoresBloco valores;
    // Null until a value needs the element, so a block without values leaves no empty element
    // behind.
    No* instancia = nullptr;
};

// Compares whole segments: a/b contains a/b/c and itself, but not a/bc. The document's empty path
// contains everything.
bool Prefixo(const std::vector<std::string>& p, const std::vector<std::string>& caminho) {
    if (p.size() > caminho.size()) return false;
    return std::equal(p.begin(), p.end(), caminho.begin());
}

// Writes one document in two passes: Emite places the values in a tree of No, then Grava puts that
// tree in the layout's order. The tree stays in raiz_, so each document needs its own Escritor.
class Escritor {
public:
    Escritor(const TLayoutTx2& l, const Tabelas& t) : l_(l), t_(t) {}

    std::string Escreve(Bloco& doc) {
        raiz_.nome = l_.raiz;
        // The document gets its element before anything is placed; this is where the recursion of
        // Instancia ends.
        doc.instancia = &raiz_;
        Emite(doc);
        pugi::xml_document d;
        pugi::xml_node r = d.append_child(l_.raiz.c_str());
        r.append_attribute("xmlns") = l_.ns.c_str();
        Grava(raiz_, r, "");
        std::ostringstream out;
        d.save(out, "", pugi::format_raw | pugi::format_no_declaration);
        return out.str();
    }

private:
    // A block's own fields go before its nested blocks, even those written after them in the text.
    // Nested blocks follow in the order read, which decides the order of repeated elements.
    void Emite(Bloco& b) {
        for (auto& [campo, valor] : b.campos) Insere(b, *campo, valor);
        for (auto& f : b.filhos) Emite(*f);
    }

    // The block that holds a path: the nearest one (from b up) whose element contains it.
    Bloco* Dono(Bloco* b, const std::vector<std::string>& caminho) {
        // Transparent blocks are passed over, so their fields belong to the block around them. The
        // document accepts any path, so a search that starts at a block always finds an owner.
        for (; b; b = b->pai)
            if (!b->transparente && (b->pai == nullptr || Prefixo(b->container, caminho))) return b;
        return nullptr;
    }

    // Creates the block's element, and first those of the blocks that hold it. With an owner at a
    // and a block at a/b/c, b is reused if present and c is always new, so two such blocks give
    // two c elements under one b.
    No* Instancia(Bloco* b) {
        if (b->instancia) return b->instancia;
        Bloco* dono = Dono(b->pai, b->container);
        No* n = Instancia(dono);
        for (size_t i = dono->container.size(); i < b->container.size(); ++i)
            n = n->Filho(b->container[i], i + 1 == b->container.size());
        b->instancia = n;
        return n;
    }

    void Insere(Bloco& b, const TCampoLayout& campo, const std::string& valor) {
        // A field with an empty path is known to the layout but writes nothing.
        if (!*campo.caminho) return;
        std::vector<std::string> caminho = Segmentos(campo.caminho);
        bool escolhido = false;
        for (auto& s : caminho) {
            if (s.size() > 2 && s.front() == '{' && s.back() == '}') {
                // A segment in braces stands for a group that the layout picks from the block's
                // values. Without a function, or with an empty answer, the value is dropped.
                s = l_.escolhe ? l_.escolhe(s.substr(1, s.size() - 2), b.valores) : "";
                if (s.empty()) return;
                escolhido = true;
            }
        }
        const std::string& folha = caminho.back();
        if (escolhido && folha[0] != '@') {
            // A value that the chosen group does not carry is left out.
            auto it = t_.estrutura.find(Junta(caminho, caminho.size() - 1));
            if (it != t_.estrutura.end() && std::find(it->second.begin(), it->second.end(), folha) == it->second.end())
                return;
        }
        Bloco* dono = Dono(&b, caminho);
        No* n = Instancia(dono);
        // The path is the block's own element, so the value becomes its text and no child is
        // created.
        if (caminho == dono->container) {
            n->texto = valor;
            return;
        }
        // Groups between the owner and the leaf are shared by the fields that pass through them,
        // and appear only when a value needs them.
        for (size_t i = dono->container.size(); i + 1 < caminho.size(); ++i) n = n->Filho(caminho[i], false);
        if (folha[0] == '@') {
            const std::string nome = folha.substr(1);
            for (auto& a : n->atributos)
                if (a.first == nome) {
                    a.second = valor;
                    return;
                }
            n->atributos.emplace_back(nome, valor);
        } else {
            n->Filho(folha, false)->texto = valor;
        }
    }

    // Parents without an entry in the layout give 0 for every child, which leaves them in order of
    // arrival. Where there is an entry, a child it does not list is an error.
    size_t Posicao(const std::string& caminhoPai, const std::string& nome) const {
        auto it = t_.estrutura.find(caminhoPai);
        if (it == t_.estrutura.end()) return 0;
        auto p = std::find(it->second.begin(), it->second.end(), nome);
        if (p == it->second.end())
            throw EspdError("Elemento " + nome + " fora do leiaute " + l_.nome + " em " + caminhoPai + ".");
        return static_cast<size_t>(p - it->second.begin());
    }

    void Grava(No& n, pugi::xml_node x, const std::string& caminho) {
        for (auto& [k, v] : n.atributos) x.append_attribute(k.c_str()) = v.c_str();
        if (!n.texto.empty()) x.text().set(n.texto.c_str());
        std::vector<std::pair<size_t, No*>> ordem;
        for (auto& f : n.filhos) ordem.emplace_back(Posicao(caminho, f->nome), f.get());
        // The sort must be stable, as repeated elements share a position: with the layout "a b",
        // children b1, a, b2 come out as a, b1, b2.
        std::stable_sort(ordem.begin(), ordem.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [p, f] : ordem)
            Grava(*f, x.append_child(f->nome.c_str()), caminho.empty() ? f->nome : caminho + "/" + f->nome);
    }

    const TLayoutTx2& l_;
    const Tabelas& t_;
    No raiz_;
};

}  // namespace

// Reads line by line, with atual as the innermost open block, and returns one XML text per
// document. An error throws, so the documents already converted are not returned either.
std::vector<std::string> ConverteTx2(const TLayoutTx2& layout, const std::string& texto) {
    const Tabelas& t = Compila(layout);
    std::vector<std::string> documentos;
    std::unique_ptr<Bloco> doc;
    Bloco* atual = nullptr;
    // A layout without an opening word treats the whole text as one document, opened by its first
    // block or field and closed at the end. A text with neither gives an empty list.
    const bool textoUnico = layout.abreDocumento.empty();
    auto abre = [&] {
        doc = std::make_unique<Bloco>();
        atual = doc.get();
    };
    auto fecha = [&] {
        // Checked before writing, so a document with a block still open is never converted.
        if (atual != doc.get())
            throw EspdError("TX2 " + layout.nome + ": bloco " + std::string(atual->def->abre) + " sem " +
                            atual->def->fecha + ".");
        documentos.push_back(Escritor(layout, t).Escreve(*doc));
        doc.reset();
        atual = nullptr;
    };

    std::istringstream in(texto);
    int numero = 0;
    for (std::string linha; std::getline(in, linha);) {
        ++numero;
        linha = Apara(linha);
        if (linha.empty()) continue;
        const std::string m = Maiusculas(linha);
        if (!textoUnico && m == Maiusculas(layout.abreDocumento)) {
            if (doc) throw EspdError("TX2 " + layout.nome + ": documento aberto sem " + layout.fechaDocumento + ".");
            abre();
            continue;
        }
        if (!textoUnico && m == Maiusculas(layout.fechaDocumento)) {
            if (!doc) throw EspdError("TX2 " + layout.nome + ": " + layout.fechaDocumento + " sem documento aberto.");
            fecha();
            continue;
        }
        if (auto it = t.aberturas.find(m); it != t.aberturas.end()) {
            if (!doc) {
                if (!textoUnico) throw EspdError("TX2 " + layout.nome + ": " + linha + " fora de um documento.");
                abre();
            }
            auto b = std::make_unique<Bloco>();
            b->def = it->second;
            b->pai = atual;
            b->container = Segmentos(it->second->caminho);
            b->transparente = b->container.empty();
            atual->filhos.push_back(std::move(b));
            // The block lives on the heap, so this pointer stays valid while its parent's list
            // grows.
            atual = atual->filhos.back().get();
            continue;
        }
        if (auto it = t.fechamentos.find(m); it != t.fechamentos.end()) {
            // Only the innermost block may be closed. The order of the tests keeps atual from
            // being used when no document is open.
            if (!doc || atual == doc.get() || atual->def != it->second)
                throw EspdError("TX2 " + layout.nome + ", linha " + std::to_string(numero) + ": " + linha +
                                " sem o bloco correspondente aberto.");
            atual = atual->pai;
            continue;
        }
        // Splits at the first equals sign, so the value may contain others: A_B=x=y gives the
        // value x=y.
        size_t igual = linha.find('=');
        if (igual == std::string::npos) {
            throw EspdError("TX2 " + layout.nome + ", linha " + std::to_string(numero) + " não reconhecida: " + linha);
        }
        const std::string nome = Apara(linha.substr(0, igual));
        // Names without a layout identifier are instructions to the sender (Formato, NumLote ...).
        if (nome.find('_') == std::string::npos) continue;
        auto campo = t.campos.find(Maiusculas(nome));
        if (campo == t.campos.end())
            throw EspdError("TX2 " + layout.nome + ": campo " + nome + " não pertence ao leiaute.");
        if (!doc) {
            if (!textoUnico) throw EspdError("TX2 " + layout.nome + ": campo " + nome + " fora de um documento.");
            abre();
        }
        const std::string valor = Apara(linha.substr(igual + 1));
        // An empty value writes no element, but its name has already been checked and may have
        // opened the document.
        if (valor.empty()) continue;
        atual->campos.emplace_back(campo->second, valor);
        // campos keeps each occurrence of a repeated field, while valores keeps the last.
        atual->valores[Maiusculas(nome)] = valor;
    }
    if (doc) {
        if (!textoUnico) throw EspdError("TX2 " + layout.nome + ": documento sem " + layout.fechaDocumento + ".");
        fecha();
    }
    return documentos;
}

}  // namespace vs::edoc_vendor
