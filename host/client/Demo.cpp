/*
 * Imports one XML fiscal document by working the plug-in's own screens as a user would, then
 * reports what the database holds afterwards. Importa reads the file, registers a handler for each
 * form and opens the invoice list modally; the handlers run inside that call and leave their
 * progress in a Passos. Afterwards the invoices stored under the document's access key are
 * compared with those found before, and that together with the recorded progress and messages
 * decides the outcome. Conta then prints the invoice from the database and Imprime sends it
 * through the configured layout.
 */
#include "host/client/Demo.h"

#include <unistd.h>


#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "erpdb/engine/Engine.h"
#include "host/client/Usuario.h"
#include "platform/os/Files.h"
#include "platform/print/RDprint.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"

namespace vs::host {

namespace {

namespace fs = std::filesystem;
using Linhas = std::vector<std::vector<Variant>>;

// What the person at the keyboard knows: the company's material for a supplier's product the
// system has not learned yet (supplier CNPJ, supplier's code).
const std::map<std::pair<std::string, std::string>, std::string> kEscolhas = {
    {{"18734205000166", "TV-4105"}, "1004"},
    {{"28390561000163", "HQ-010"}, "2001"},
    {{"28390561000163", "HQ-022"}, "2002"},
    {{"28390561000163", "HQ-105"}, "2003"},
};

// The expense account the company charges what it consumes at once to, by material.
const std::map<std::string, std::string> kContaDoMaterial = {
    {"3001", "4101"}, {"2001", "4201"}, {"2002", "4201"}, {"2003", "4201"}};

// A number as a field shows it (decimal comma or point), 0 when empty.
double Decimal(std::string t) {
    // The text must carry no thousands separator: "12,50" becomes "12.50" and gives 12.5, while
    // strtod stops at a second point.
    for (char& c : t)
        if (c == ',') c = '.';
    return t.empty() ? 0.0 : std::strtod(t.c_str(), nullptr);
}

// Names the screens give the actions the road takes, newest first.
const char* const kAcaoGeraTitulos[] = {"btnGerarTitulos", "b_gerar_titulos", "B_GerarTitulos", "btnGeraTitulos",
                                       "GerarTitulos1", "b_GeraTitulo"};

// Reads the whole file unaltered, in binary mode, and throws when it cannot be opened, so Importa
// never goes on with an empty document in place of an unreadable one.
std::string Le(const std::string& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + arquivo);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The access key and the issuer's CNPJ as the document carries them ("" when absent).
std::string Entre(const std::string& texto, const std::string& antes, size_t n) {
    // Takes the n characters after the first occurrence of the marker, or fewer when the text ends
    // sooner. Nothing checks that they are digits or that a closing tag follows.
    size_t p = texto.find(antes);
    return p == std::string::npos ? "" : texto.substr(p + antes.size(), n);
}

}  // namespace

// Returns what the log says after its last progress line, trimmed, or "" when nothing follows. A
// log of "Buscando xml pendente de importação.", then "Nota recusada" on the next line, gives
// "Nota recusada". Text ahead of a later progress line is dropped, since it belongs to an earlier
// stage.
std::string RecusaDoLog(const std::string& log) {
    // These are matched as line beginnings. The first stops in the middle of a phrase so that it
    // matches whatever words follow it; rewording either one makes progress lines come out as
    // refusals.
    static const char* const progresso[] = {"Consultando situação d", "Buscando xml pendente de importação."};
    size_t inicio = 0;
    for (size_t p = 0; p < log.size();) {
        size_t fim = log.find('\n', p);
        // The last line may have no newline; its end is then the end of the log, and the step past
        // it ends the loop.
        if (fim == std::string::npos) fim = log.size();
        const std::string linha = log.substr(p, fim - p);
        for (const char* pr : progresso)
            if (linha.rfind(pr, 0) == 0) inicio = fim + 1;
        p = fim + 1;
    }
    // When the last line is a progress line without a newline, inicio is one past the log's size,
    // where substr would throw; the test turns that case into "".
    std::string r = inicio < log.size() ? log.substr(inicio) : "";
    // Carriage returns are trimmed too, so a log with CR LF line ends leaves no stray character. A
    // remainder of blanks alone has no first character to find and gives "".
    const size_t a = r.find_first_not_of("\r\n "), b = r.find_last_not_of("\r\n ");
    return a == std::string::npos ? "" : r.substr(a, b + 1 - a);
}

namespace {

// NULL and empty text both become "" here and 0 in Numero, so the report can format columns that
// an outer join left unfilled without testing each one.
std::string Texto(const Variant& v) { return v.IsNullOrEmpty() ? "" : v.AsString(); }
double Numero(const Variant& v) { return v.IsNullOrEmpty() ? 0.0 : v.AsFloat(); }
std::string Dinheiro(const Variant& v) { return FormatFloat("#,##0.00", Numero(v)); }
std::string Data(const Variant& v) { return v.IsNullOrEmpty() ? "" : FormatDateTime("dd/mm/yyyy", v.AsDateTime()); }

// Today in local time as dd/mm/yyyy, the form in which it is typed into the entry date field. Ten
// characters and the terminator fit the buffer.
std::string Hoje() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char b[16];
    std::strftime(b, sizeof b, "%d/%m/%Y", &tm);
    return b;
}

// The map is static and holds string literals, so the returned pointer stays valid for the whole
// run. An unknown status gives "?" and not null, because the result goes straight to printf.
const char* NomeSituacao(const std::string& s) {
    static const std::map<std::string, const char*> n = {{"A", "ABERTA"},       {"D", "DIVERGÊNCIAS"},
                                                         {"V", "ADVERTÊNCIAS"}, {"O", "AG. ANÁLISE"},
                                                         {"L", "ANALISADO"},    {"F", "FECHADA"},
                                                         {"C", "CANCELADA"},    {"R", "DENEGADA"}};
    auto i = n.find(s);
    return i == n.end() ? "?" : i->second;
}

// The order of the names is their precedence. A component that exists but is hidden is passed over
// and the search goes on, so a hidden older button does not mask a visible one further down.
TComponent* Primeira(vs::ui::IAutomacao& a, TComponent* raiz, const char* const* nomes, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (TComponent* c = a.Busca(raiz, nomes[i]); c && a.Visivel(c)) return c;
    return nullptr;
}

// How far the scripted user got. The form handlers set these while the modal call runs, and
// Importa reads them afterwards to tell a refused document from a screen or action that is not
// there. A flag left false means that its step was not reached.
struct Passos {
    bool listaAberta = false;
    bool acaoImportacao = false;
    bool linhaCaixa = false;  // the document was listed in the inbox
    bool formImportacao = false;
    // Judged by the import form having closed after the save click, not by a message. Without it
    // no invoice is accepted as this run's own.
    bool salvou = false;
    bool editorAberto = false;
    bool acaoTitulos = false;
    std::vector<std::string> mapeados;  // "TV-4105 -> 1004"
    // Supplier products with no entry in kEscolhas. They stay unmapped in the grid, the save is
    // still tried, and they are listed in the closing report.
    std::vector<std::string> semMaterial;
};

// Prints the invoice with key seq as the database holds it, so the report shows what was really
// stored; only the mapped products come from the recorded steps. It prints nothing at all when the
// invoice does not exist.
void Conta(Estrada& e, double seq, const std::string& chave, const Passos& p) {
    auto& s = *e.sessao;
    vs::data::Params k{{"s", Variant(seq)}};
    // The outer joins keep the invoice in the result when its supplier or category is missing;
    // those columns then print as empty.
    Linhas nota = s.Query(
        "SELECT N.NOTA_ENTRADA, N.SERIE, N.ESPECIE, N.SITUACAO, N.DATA_ENTRADA, N.DATA_EMISSAO, N.VALOR_TOTAL, "
        "N.TOTAL_PRODUTOS, N.VALOR_IPI, F.RAZAO_SOCIAL, C.DESCRICAO "
        "FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.FORNECEDOR F, KODRU_MAT.CATEGORIA_NOTA_ENTRADA C "
        "WHERE N.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR (+) "
        "AND N.SEQUENCIAL_CATEGORIA_ENTRADA = C.SEQUENCIAL_CATEGORIA_ENTRADA (+) AND N.SEQUENCIAL_NOTA_ENTRADA = :s",
        k);
    if (nota.empty()) return;
    const auto& n = nota[0];
    std::printf("\n== Inbound invoice %s (key %s)\n", Texto(n[0]).c_str(), FormatFloat("0", seq).c_str());
    std::printf("   document   %s series %s, %s, issued %s, entered %s\n", Texto(n[2]).c_str(), Texto(n[1]).c_str(),
                Texto(n[9]).c_str(), Data(n[5]).c_str(), Data(n[4]).c_str());
    std::printf("   access key %s\n", chave.c_str());
    std::printf("   category   %s\n", Texto(n[10]).c_str());
    std::printf("   total      %s (goods %s, IPI %s)\n", Dinheiro(n[6]).c_str(), Dinheiro(n[7]).c_str(),
                Dinheiro(n[8]).c_str());
    std::string sit = Texto(n[3]);
    std::printf("   status     %s %s\n", sit.c_str(), NomeSituacao(sit));
    Linhas div = s.Query(
        "SELECT TIPO, TIPO_DIVERGENCIA, DESCRICAO, SITUACAO FROM KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA "
        "WHERE SEQUENCIAL_NOTA_ENTRADA = :s ORDER BY ID_NOTA_ENTRADA_DIVERGENCIA",
        k);
    for (const auto& d : div)
        std::printf("   divergence %s %s %s%s\n", Texto(d[0]) == "O" ? "obligatory" : "warning", Texto(d[1]).c_str(),
                    Texto(d[2]).c_str(), Texto(d[3]) == "R" ? " (resolved)" : "");
    if (div.empty()) std::printf("   divergence none\n");
    for (const auto& m : p.mapeados) std::printf("   mapped     %s (picked by the user)\n", m.c_str());

    // The outer join to the material keeps items whose material code is unknown, so the number of
    // items printed matches what the invoice has.
    Linhas itens = s.Query(
        "SELECT I.ID_ITEM_NOTA, I.CODIGO_MATERIAL, M.DESCRICAO, I.QUANTIDADE, I.CODIGO_UNIDADE_MEDIDA, I.VALOR_UNITARIO, "
        "I.VALOR_TOTAL, I.CODIGO_NATUREZA_OPERACAO, I.CODIGO_SITUACAO_TRIBUTARIA, I.ICMS, I.VALOR_ICMS_NFE, I.VALOR_IPI "
        "FROM KODRU_MAT.ITEM_ENTRADA I, KODRU_MAT.MATERIAL M WHERE I.CODIGO_MATERIAL = M.CODIGO_MATERIAL (+) "
        "AND I.SEQUENCIAL_NOTA_ENTRADA = :s ORDER BY I.ID_ITEM_NOTA, I.SEQUENCIAL_ITEM_ENTRADA",
        k);
    std::printf("   items      %zu\n", itens.size());
    for (const auto& i : itens)
        std::printf("     %-3s %-5s %-40.40s %10s %-3s x %10s = %12s  CFOP %s CST %s ICMS %s%% %s IPI %s\n",
                    Texto(i[0]).c_str(), Texto(i[1]).c_str(), Texto(i[2]).c_str(),
                    FormatFloat("#,##0.####", Numero(i[3])).c_str(), Texto(i[4]).c_str(), Dinheiro(i[5]).c_str(),
                    Dinheiro(i[6]).c_str(), Texto(i[7]).c_str(), Texto(i[8]).c_str(),
                    FormatFloat("0.##", Numero(i[9])).c_str(), Dinheiro(i[10]).c_str(), Dinheiro(i[11]).c_str());
    // One line per tax, summed over the items, with the highest rate among them. Two items with
    // bases of 100 each, at 12% and 18%, show base 200, rate 18 and tax 30, so base times rate
    // need not equal the tax shown.
    Linhas trib = s.Query(
        "SELECT T.DESCRICAO, SUM(E.BASE_CALCULO), MAX(E.ALIQUOTA), SUM(E.IMPOSTO_CALCULADO), SUM(E.IMPOSTO_CREDITADO) "
        "FROM KODRU_MAT.TRIBUTACAO_ENTRADA E, KODRU_FIS.TIPO_IMPOSTO T WHERE E.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO (+) "
        "AND E.SEQUENCIAL_NOTA_ENTRADA = :s GROUP BY T.DESCRICAO, E.CODIGO_TIPO_IMPOSTO ORDER BY E.CODIGO_TIPO_IMPOSTO",
        k);
    std::printf("   taxes      %zu\n", trib.size());
    for (const auto& t : trib)
        std::printf("     %-8s base %12s  rate %6s%%  tax %10s  credited %10s\n", Texto(t[0]).c_str(),
                    Dinheiro(t[1]).c_str(), FormatFloat("0.00##", Numero(t[2])).c_str(), Dinheiro(t[3]).c_str(),
                    Dinheiro(t[4]).c_str());
    // Sums the charges of all items by account. The outer join keeps an account code that has no
    // description.
    Linhas custo = s.Query(
        "SELECT O.CODIGO_EMPENHO, E.DESCRICAO, SUM(O.VALOR) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA O, KODRU_GER.EMPENHO E "
        "WHERE E.CODIGO_EMPENHO (+) = O.CODIGO_EMPENHO AND O.SEQUENCIAL_NOTA_ENTRADA = :s "
        "GROUP BY O.CODIGO_EMPENHO, E.DESCRICAO ORDER BY O.CODIGO_EMPENHO",
        k);
    std::printf("   costs      %zu\n", custo.size());
    for (const auto& c : custo)
        std::printf("     account %-6s %-40.40s %12s\n", Texto(c[0]).c_str(), Texto(c[1]).c_str(), Dinheiro(c[2]).c_str());
    Linhas tit = s.Query(
        "SELECT NUMERO_TITULO, DATA_VENCIMENTO, VALOR, SITUACAO_APROVACAO FROM KODRU_FIN.TITULO_PAGAR "
        "WHERE SEQUENCIAL_NOTA_ENTRADA = :s ORDER BY DATA_VENCIMENTO, NUMERO_TITULO",
        k);
    std::printf("   payables   %zu\n", tit.size());
    for (const auto& t : tit)
        std::printf("     title %-12s due %s  %12s\n", Texto(t[0]).c_str(), Data(t[1]).c_str(), Dinheiro(t[2]).c_str());
    // The recipient's confirmation is looked up by access key, so it needs one, and the section is
    // left out for a CT-e, which also spares it the "no confirmation recorded" line.
    if (!chave.empty() && Texto(n[2]) != "CTe") {
        Linhas man = s.Query(
            "SELECT EVENTO, DATA_EVENTO, USUARIO FROM KODRU_NFE.HISTORICO_MANIFESTO WHERE CHAVE_ACESSO = :c "
            "ORDER BY ID_HISTORICO_MANIFESTO",
            {{"c", Variant(chave)}});
        for (const auto& m : man)
            std::printf("   recipient  event %s (confirmation of the operation) registered %s by %s\n",
                        Texto(m[0]).c_str(), Data(m[1]).c_str(), Texto(m[2]).c_str());
        if (man.empty()) std::printf("   recipient  no confirmation recorded\n");
    }
}

// The print through the customer layout that the setting names, on the host's printer; what
// the library's error dialog said, "" when none came.
std::string Imprime(Estrada& e, double seq) {
    // The setting holds the name of an exported routine. An empty setting or a name that is not
    // exported is reported and returns "", so the caller does not count it as a failed print.
    std::string rotina = Texto(e.sessao->QueryValue("SELECT IMPRIME_NOTA_ENTRADA FROM KODRU.CONFIG_KODRU"));
    if (rotina.empty()) {
        std::printf("   print      no customer layout configured (imprime_nota_entrada)\n");
        return "";
    }
    using PrintFn = void (*)(void*, void*, double);
    // The cast is unchecked: an exported layout must take exactly these three arguments, or the
    // call below is undefined behaviour. Test the pointer for null before calling it.
    auto entrada = reinterpret_cast<PrintFn>(e.exportacao(rotina));
    if (!entrada) {
        std::printf("   print      the layout %s is not among the plug-in's exports\n", rotina.c_str());
        return "";
    }
    // An existing folder is no error, but one that cannot be created throws out of Importa, after
    // the invoice has already been saved.
    fs::create_directories(e.pastaSaida);
    // The base has no extension because it serves both outputs: invoice 57 gives
    // nota-entrada-57.txt and nota-entrada-57.pdf, and a second print of the same invoice uses the
    // same names.
    std::string base = (fs::path(e.pastaSaida) / ("nota-entrada-" + FormatFloat("0", seq))).string();
    TRDprint printer(nullptr);
    printer.SetSaida("txt+pdf:" + base + ".txt");
    printer.OfereceSetup = false;
    // The printer is a local object lent to the routine for this call, so it must be fully set up
    // before and must not be kept after. Errors come back as a list, and the first is the one
    // printed and returned.
    const std::vector<std::string> erros = ErrosDoPasso(e.maos, [&] { entrada(nullptr, &printer, seq); });
    if (!erros.empty())
        std::printf("   print      failed through %s: %s\n", rotina.c_str(), erros.front().c_str());
    else if (printer.Impressoes() > 0)
        std::printf("   printed    %d page(s) through %s: %s.txt and %s.pdf\n", printer.PaginaAtual(), rotina.c_str(),
                    base.c_str(), base.c_str());
    else
        std::printf("   print      %s printed nothing\n", rotina.c_str());
    return erros.empty() ? "" : erros.front();
}

}  // namespace

// Runs the import and reports it. The outcome is set only to Recusada or Importada; in the other
// cases it keeps its initial value and r.mensagem says which step was not available. An unreadable
// file or an exception out of the modal call propagates to the caller.
Resultado Importa(Estrada& e, const std::string& arquivo, bool demo) {
    Resultado r;
    std::error_code ec;
    // With the error code a missing file does not throw here; it passes the size test and fails in
    // Le with a message that names it. The size is tested before reading, so an oversized document
    // is never loaded. A file of exactly the limit is accepted.
    const auto bytes = std::filesystem::file_size(arquivo, ec);
    if (!ec && bytes > e.tamanhoMaximoXml) {
        r.desfecho = Desfecho::Recusada;
        r.mensagem = "documento de " + std::to_string(bytes) + " bytes, acima do limite de " + std::to_string(e.tamanhoMaximoXml) +
                     " bytes (tamanho_maximo_xml)";
        return r;
    }
    std::string xml = Le(arquivo);
    bool cte = xml.find("<cteProc") != std::string::npos || xml.find("<CTe") != std::string::npos;
    // The key is the 44 characters after the prefix in the Id attribute. If the marker is absent
    // the key is "", and every later step that searches by key is skipped or finds nothing.
    std::string chave = Entre(xml, cte ? "Id=\"CTe" : "Id=\"NFe", 44);
    // The CNPJ is sought only in the 400 characters after the issuer's opening tag, so that one
    // standing elsewhere in the document is not taken for the issuer's.
    std::string emitente = Entre(Entre(xml, "<emit>", 400), "<CNPJ>", 14);
    std::string categoria = cte ? "2" : "1";

    // The host's own steps, told to whoever keeps their time apart.
    auto host = [&](bool comeca) {
        // The callback is optional; true marks the start of the host's own work and false its end.
        if (e.doHost) e.doHost(comeca);
    };
    // The tax authority authorised the document: its consultation from the inbox finds it.
    host(true);
    if (e.publica) e.publica(chave, xml);

    auto& s = *e.sessao;
    // The invoices of this document: what is new after the road is this host's import, whatever
    // other users imported meanwhile.
    auto DoDocumento = [&] {
        std::set<double> r;
        for (const auto& l : s.Query("SELECT SEQUENCIAL_NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = :c",
                                     {{"c", Variant(chave)}}))
            r.insert(Numero(l[0]));
        return r;
    };
    // This snapshot must be taken before the list opens, since the new invoice is recognised by
    // its absence here. Without a key there is nothing to compare, and the set stays empty.
    std::set<double> antes = chave.empty() ? std::set<double>() : DoDocumento();
    host(false);
    Passos p;
    std::string log;  // the inbox's result log after the import was asked for
    if (!e.maos) {
        r.mensagem = "the plug-in offers no automation for the host's scripts";
    } else {
        vs::ui::IAutomacao& a = *e.maos;
        TUsuario u(a);
        // Index of the first message that belongs to the current import attempt. It is moved
        // forward just before each of the two clicks that can be refused, so that earlier messages
        // are not read as the reason.
        size_t desdeImporta = 0;

        // The list's document inbox: the file loaded by hand into it, found by its key, selected
        // and turned into an inbound invoice.
        u.NaTela("TF_Nota_Entrada_Novo", [&](TCustomForm& f) {
            p.listaAberta = true;
            TComponent* aba = a.Busca(&f, "tsImportacaoXML");
            TComponent* carrega = a.Busca(&f, "btnImportarManual");
            TComponent* gera = a.Busca(&f, "b_importa_nota");
            // The two buttons must be visible, but the tab need only exist because it is opened
            // next. If any is missing, acaoImportacao stays false and the run ends as not
            // available, not as refused.
            if (aba && carrega && gera && a.Visivel(carrega) && a.Visivel(gera)) {
                p.acaoImportacao = true;
                std::printf("velmorra-host:   the user opens the tab \"%s\" and searches by the access key %s\n",
                            a.Texto(aba).c_str(), chave.c_str());
                a.Clica(aba);
                a.Escolhe(a.Busca(&f, "ComboCampo"), 1);  // "Chave de Acesso"
                a.Preenche(a.Busca(&f, "Word_Search"), chave);
                std::printf("velmorra-host:   the user clicks \"%s\" and picks the file\n", a.Texto(carrega).c_str());
                // The file is handed over before the click, because the click returns only after
                // the dialog it leads to has been answered.
                u.ArquivoParaAbrir(arquivo);
                a.Clica(carrega);
                TComponent* caixa = a.Busca(&f, "Q_ImportaXML");
                auto linhas = a.Linhas(caixa, {"CHAVE"});
                // Row numbers count from 1, which leaves 0 for "not found": a match at index 2
                // gives row 3. The loop stops at the first match.
                size_t linha = 0;
                for (size_t i = 0; i < linhas.size() && !linha; ++i)
                    if (linhas[i]["CHAVE"] == chave) linha = i + 1;
                p.linhaCaixa = linha > 0;
                if (linha) {
                    std::printf("velmorra-host:   the user selects the document and clicks \"%s\"\n", a.Texto(gera).c_str());
                    // The row is marked before the generate button is clicked, so that the click
                    // acts on this document.
                    a.EditaCampo(caixa, static_cast<int>(linha), "CHECK", "1");
                    desdeImporta = u.Mensagens().size();
                    a.Clica(gera);
                }
                // Read while the form still exists, and also when the document was not listed,
                // since the log may then be the only place that says why.
                if (TComponent* resultado = a.Busca(&f, "redtResultado")) log = a.Texto(resultado);
            }
            // The list is closed whatever happened above; it was opened modally, and the call that
            // opened it returns only once it is closed.
            a.Encerra(&f, mrCancel);
        });
        u.NaTela("TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo", [&](TCustomForm& f) {
            p.formImportacao = true;
            std::printf("velmorra-host:   the user enters the entry date %s and the category %s\n", Hoje().c_str(),
                        categoria.c_str());
            a.Preenche(a.Busca(&f, "edt_Data"), Hoje());
            TComponent* cat = a.Busca(&f, "edt_CategoriaEntrada");
            a.Preenche(cat, categoria);
            // Tab leaves the category field as a person typing would, so that what the form does
            // on leaving it happens before the grid is read.
            a.Tecla(cat, VK_TAB);
            TComponent* grade = a.Busca(&f, "RxMemoryData");
            auto linhas = a.Linhas(grade, {"ProdutoDe", "ProdutoPara", "ProdutoDescricao"});
            for (size_t i = 0; i < linhas.size(); ++i) {
                auto& l = linhas[i];
                // A product the system already maps is left alone; only the gaps are filled, by
                // issuer and supplier's code together, since two suppliers may use the same code.
                // For the issuer listed with it, TV-4105 becomes 1004.
                if (!l["ProdutoPara"].empty()) continue;
                auto esc = kEscolhas.find({emitente, l["ProdutoDe"]});
                if (esc == kEscolhas.end()) {
                    p.semMaterial.push_back(l["ProdutoDe"] + " " + l["ProdutoDescricao"]);
                    continue;
                }
                std::printf("velmorra-host:   the user picks material %s for %s %s\n", esc->second.c_str(),
                            l["ProdutoDe"].c_str(), l["ProdutoDescricao"].c_str());
                a.EditaCampo(grade, static_cast<int>(i) + 1, "ProdutoPara", esc->second);
                p.mapeados.push_back(l["ProdutoDe"] + " -> " + esc->second);
            }
            // What is consumed at once (direct application: the freight, the cleaning supplies)
            // is charged to its expense account, item by item, for what the item is worth.
            TComponent* inclui = a.Busca(&f, "BIncluirDistribuicao");
            TComponent* rateio = a.Busca(&f, "RxMDistribuicaoCusto");
            // The grid is read again because the rows fetched above do not show the materials
            // picked since, and the expense account is chosen by material.
            auto itens = a.Linhas(grade, {"AplicacaoDireta", "ProdutoPara", "ProdutoValorLiquido", "ValorIcmsST"});
            for (size_t i = 0; inclui && rateio && i < itens.size(); ++i) {
                auto& it = itens[i];
                auto conta = kContaDoMaterial.find(it["ProdutoPara"]);
                // Both conditions are needed: the item is marked for direct application and its
                // material has an account. Other items are left without a charge from here.
                if (it["AplicacaoDireta"] != "1" || conta == kContaDoMaterial.end()) continue;
                // The item's worth includes the ICMS ST: "100,00" and "12,50" give 112.5. An empty
                // field counts as 0.
                double valor = Decimal(it["ProdutoValorLiquido"]) + Decimal(it["ValorIcmsST"]);
                std::string texto = FormatFloat("0.00", valor);
                std::printf("velmorra-host:   the user charges %s of material %s to account %s\n", texto.c_str(),
                            it["ProdutoPara"].c_str(), conta->second.c_str());
                // The item is selected first so that the added charge belongs to it. The new row
                // is then taken to be the last: with two rows before the click there are three
                // after it, and row 3 is filled in.
                a.Seleciona(grade, static_cast<int>(i) + 1);
                a.Clica(inclui);
                int linha = static_cast<int>(a.Linhas(rateio, {"Valor"}).size());
                a.EditaCampo(rateio, linha, "Valor", texto);
                a.EditaCampo(rateio, linha, "CodigoContaContabil", conta->second);
            }
            // A CT-e's titles are its installments with their due dates and values, as the form
            // gives them: nothing to change.
            std::printf("velmorra-host:   the user clicks Importar\n");
            // Moved past whatever the grid edits made the form say, so that only messages from the
            // save count as its answer.
            desdeImporta = u.Mensagens().size();
            a.Clica(a.Busca(&f, "B_Grava"));
            // The form closes when its save went through; still open, it was refused.
            p.salvou = !a.Visivel(&f);
            // A refused form stays open and would hold up the modal call, so it is cancelled here.
            // One that saved has closed itself and must not be closed again.
            if (!p.salvou) a.Encerra(&f, mrCancel);  // refused: the user gives up
        });
        u.NaTela("TF_Nota_Entrada_Detalhe_Novo", [&](TCustomForm& f) {
            p.editorAberto = true;
            // The button is optional: without it the editor is simply closed, and the report looks
            // at the titles already stored.
            if (TComponent* gera = Primeira(a, &f, kAcaoGeraTitulos, std::size(kAcaoGeraTitulos))) {
                p.acaoTitulos = true;
                std::printf("velmorra-host:   the user clicks %s\n", a.Nome(gera).c_str());
                a.Clica(gera);
            }
            a.Encerra(&f, mrCancel);
        });

        // The scripted user answers dialogs only while it is the installed driver. It is a local
        // object, so the former driver has to be put back on both the normal and the throwing path
        // before it goes out of scope.
        vs::ui::IUIDriver* anterior = a.InstalaDriver(&u);
        try {
            std::printf("velmorra-host: Ex_F_Nota_Entrada_Novo (modal); the user imports %s\n", arquivo.c_str());
            std::fflush(stdout);
            // The whole conversation happens inside this call: the handlers above run as their
            // forms open, and the flags and the log are complete only when it returns.
            e.abreListaNotas(nullptr, true);
        } catch (...) {
            a.InstalaDriver(anterior);
            throw;
        }
        a.InstalaDriver(anterior);
        // A lost connection to the database, in whatever box told it (the import's refusals come in
        // boxes and in its error dialog alike: they are the document's, not a failed step).
        for (const MensagemVista& m : u.Mensagens())
            if (r.falha.empty() && m.texto.find("ORA-03113") != std::string::npos) r.falha = UmaLinha(m.texto);

        host(true);
        // Only an invoice this run's own save wrote is its import: another user's, saved while
        // this one was refused, is not.
        double nova = 0;
        // Both tests are needed: the form accepted the save, and the key was not there before.
        // With invoice 10 before and 10 and 12 after, nova is 12; if several are new, the highest
        // key wins.
        if (!chave.empty() && p.salvou)
            for (double seq : DoDocumento())
                if (!antes.count(seq)) nova = std::max(nova, seq);
        if (nova > 0) {
            r.desfecho = Desfecho::Importada;
            r.sequencial = nova;
            // The import closes what it saved: an invoice left open is an import that stopped
            // half-way (the inbox offers the rest), told as the user read it.
            if (r.falha.empty() &&
                Texto(s.QueryValue("SELECT SITUACAO FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :s",
                                   {{"s", Variant(nova)}})) == "A") {
                // A general text, replaced by the last warning or error shown since the save
                // click, if there was one. The outcome stays Importada, because the invoice does
                // exist. A lost connection recorded above takes precedence and skips this check.
                r.falha = "the invoice was saved and not closed";
                for (size_t i = desdeImporta; i < u.Mensagens().size(); ++i)
                    if (u.Mensagens()[i].tipo == mtWarning || u.Mensagens()[i].tipo == mtError)
                        r.falha = UmaLinha(u.Mensagens()[i].texto);
            }
        } else if (!p.listaAberta) {
            // The tests follow the order of the steps, so the message names the earliest one that
            // was not reached.
            r.mensagem = "the inbound-invoice list did not open";
        } else if (!p.acaoImportacao) {
            r.mensagem = "the XML import of the inbound-invoice list is not in this build";
        } else {
            std::string recusa;
            const auto& m = u.Mensagens();
            // Each match overwrites the one before, so the last message wins. Confirmations are
            // left out because they are questions, not reasons.
            for (size_t i = desdeImporta; i < m.size(); ++i)
                if (m[i].tipo != mtConfirmation) recusa = m[i].texto;
            // The inbox tells its refusal in its result log, after its progress lines.
            if (recusa.empty() && !p.formImportacao) recusa = RecusaDoLog(log);
            if (recusa.empty() && !p.formImportacao) {
                // The import form never opened and neither a box nor the log gave a reason.
                // Whether the document was listed tells which action had no effect: the loading of
                // the file or the generation of the invoice.
                r.mensagem = p.linhaCaixa ? "the inbox's invoice generation is not in this build"
                                          : "the manual XML load of the inbox is not in this build";
            } else if (!recusa.empty()) {
                // It counts as refused only when there is a reason to quote; a silent failure
                // keeps the initial outcome.
                r.desfecho = Desfecho::Recusada;
                r.mensagem = recusa;
            } else {
                r.mensagem = p.formImportacao ? "the import form did not save the invoice"
                                              : "the inbox did not open the import form";
            }
        }
    }

    std::printf("\n==== What happened\n");
    if (r.desfecho == Desfecho::Importada) {
        std::printf("imported     %s into a new inbound invoice\n", fs::path(arquivo).filename().c_str());
        std::printf("closing      %s\n", "unattended, by the import's save (the invoice's status below)");
        if (!p.editorAberto) std::printf("editor       not opened after the import\n");
        int64_t titulos = s.QueryValue("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = :s",
                                       {{"s", Variant(r.sequencial)}})
                              .AsInteger();
        // The editor's button is credited first, even if the import had already written titles;
        // only without it does the stored count decide the wording.
        if (p.acaoTitulos)
            std::printf("payables     generated from the editor\n");
        else if (titulos > 0)
            std::printf("payables     the titles of the document's installments, written by the import's save\n");
        else
            std::printf("payables     generation from the editor is not in this build\n");
    } else if (r.desfecho == Desfecho::Recusada) {
        std::printf("refused      %s: %s\n", fs::path(arquivo).filename().c_str(), r.mensagem.c_str());
    } else {
        std::printf("not available: %s; the import, closing, payables and print of the document are skipped\n",
                    r.mensagem.c_str());
    }
    if (!p.semMaterial.empty())
        for (const auto& sm : p.semMaterial) std::printf("no material  %s (nobody knew which one)\n", sm.c_str());

    if (r.desfecho != Desfecho::Importada && !chave.empty()) {
        // MAX picks the newest invoice if the key occurs more than once, and returns NULL, not an
        // empty result, when there is none.
        Variant ja = s.QueryValue("SELECT MAX(SEQUENCIAL_NOTA_ENTRADA) FROM KODRU_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = :c",
                                  {{"c", Variant(chave)}});
        if (!ja.IsNullOrEmpty()) {
            // The key is passed back although this run imported nothing, so a caller must judge
            // success by the outcome and not by a positive key.
            r.sequencial = ja.AsFloat();
            if (demo)
                std::printf("already      the document was imported on an earlier run; its invoice as it stands:\n");
            else
                std::printf("already      the database holds invoice key %s of this document, not imported by this run\n",
                            FormatFloat("0", r.sequencial).c_str());
        }
    }
    // Another user's invoice is neither told nor printed as this run's.
    const bool conta = r.sequencial > 0 && (demo || r.desfecho == Desfecho::Importada);
    if (conta) Conta(e, r.sequencial, chave, p);
    host(false);
    // The print is the plug-in's, through its customer layout.
    if (conta) {
        const std::string falhou = Imprime(e, r.sequencial);
        // An earlier failure is kept, being nearer to the cause. A failed print does not alter the
        // outcome, since the invoice is already stored.
        if (r.falha.empty()) r.falha = falhou;
    }
    std::fflush(stdout);
    return r;
}

}  // namespace vs::host
