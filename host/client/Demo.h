// The main job, as a user does it in the plug-in's screens: a supplier's NF-e (or CT-e) is
// imported from the inbound-invoice list, mapped, saved and closed, its payables generated
// from the editor, and the invoice printed through the configured customer layout; then an
// account of what the database holds now.
#pragma once

#include <functional>
#include <string>

namespace vs::erpdb {
class PackageSession;
}
namespace vs::ui {
class IAutomacao;
}

namespace vs::host {

struct Estrada {
    vs::erpdb::PackageSession* sessao = nullptr;  // the host's own session (reads for the account)
    vs::ui::IAutomacao* maos = nullptr;    // nullptr: the plug-in has no automation
    std::function<void(void*, bool)> abreListaNotas;  // Ex_F_Nota_Entrada_Novo
    std::function<void*(const std::string&)> exportacao;  // a print entry by name, or nullptr
    // Makes the document known as authorised (the fake authority) and received (the manager
    // service's store), where the inbox consults it by its key.
    std::function<void(const std::string& chave, const std::string& xml)> publica;
    std::string pastaSaida;  // where printed pages go
    // The most bytes of a document file the road reads (the plug-in's tamanho_maximo_xml): a
    // larger file is refused before it is read, and nothing of it is made known to the services.
    unsigned long long tamanhoMaximoXml = 10ull * 1024 * 1024;
    double empresa = 1;
    // Called with true where the host's own work begins (making the document known to the
    // services, reading back what the import left for its account) and with false where it
    // ends: a bench keeps that time apart from the plug-in's.
    std::function<void(bool)> doHost;
};

enum class Desfecho {
    Importada,      // a new invoice came from the document
    Recusada,       // the system refused the document (its message in `mensagem`)
    Indisponivel,   // a step of the road is not in this build (named in `mensagem`)
};

struct Resultado {
    Desfecho desfecho = Desfecho::Indisponivel;
    std::string mensagem;
    // Why a step of the road failed, whatever came of the document ("" none): the connection to
    // the database lost, the invoice left saved and not closed, the print's error.
    std::string falha;
    double sequencial = 0;  // the invoice the account is about (new, or the one already imported)
};

// The inbox's refusal in its result log: what follows its progress lines (the consultation, the
// download), whole, however many lines it spans.
std::string RecusaDoLog(const std::string& log);

// Runs the road for the document file; prints the account. `demo`: the account says what the
// demo shows and a refused duplicate is told as such.
Resultado Importa(Estrada& e, const std::string& arquivo, bool demo);

}  // namespace vs::host
