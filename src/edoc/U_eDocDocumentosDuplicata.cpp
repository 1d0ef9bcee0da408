// The duplicatas of a documents run: which data text the standard layout reads, and the
// installation layouts called by name among the library's own exports.
#include <dlfcn.h>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_Consulta.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocDocumentos.h"

namespace {

using vs::dados::Consulta;
using vs::dados::QueryPtr;

// One duplicata row: the company, the invoice, the duplicata (number, value, dates, discount)
// and its payer, of the outbound notes of list 8 that the user's companies may see.
struct Duplicata {
    // The fields hold SQL expressions rather than values, and Linha pastes them into the row's
    // SELECT as they are. origem holds the extra joins. Its aliases (T, P, PC) are the ones the
    // other expressions may use, and it must be empty or end with a blank, because LEFT JOIN
    // follows it directly.
    std::string valor, numero, sequencial, emissao, vencimento, desconto, dataDesconto, cliente, origem;
};

// origem is placed ahead of the client join, so cliente may refer to a title column such as
// T.CODIGO_CLIENTE. The joins to CLIENTE and CIDADE are outer ones: an invoice whose payer or city
// is not found still gives its row, and the city then falls back to the text stored with the
// client. valor is used twice, as the amount and inside EXTENSO, so the figure and its wording
// agree.
std::string Linha(const Duplicata& d) {
    return "SELECT E.RAZAO_SOCIAL NOME_EMPRESA, "
           "E.ENDERECO || NVL2(E.NUMERO, ', ' || E.NUMERO, NULL) || ' - ' || E.BAIRRO || ' - ' || E.CIDADE || ' - ' || E.UF "
           "ENDERECO_EMPRESA, E.FONE FONE_EMPRESA, "
           "'Insc. CNPJ: ' || KODRU.FORMATA_CNPJ(E.CGC) || '   Insc. Est.: ' || E.INSCRICAO_ESTADUAL INSCRICAO_EMPRESA, "
           "E.LOGOTIPO, NS.NOTA_SAIDA, NS.VALOR_TOTAL VALOR_NOTA, " + d.sequencial + " SEQUENCIAL_TITULO_RECEBER, " +
           d.numero + " NUMERO_DUPLICATA, " + d.valor + " VALOR_DUPLICATA, " + d.emissao + " DATA_EMISSAO, " +
           d.vencimento + " DATA_VENCIMENTO, " + d.desconto + " VALOR_DESCONTO, " + d.dataDesconto + " DATA_DESCONTO, "
           "C.RAZAO_SOCIAL NOME_SACADO, C.ENDERECO || NVL2(C.NUMERO, ', ' || C.NUMERO, NULL) ENDERECO_SACADO, "
           "NVL(CI.DESCRICAO, C.CIDADE) CIDADE_SACADO, NVL(CI.UF, C.UF) UF_SACADO, C.CEP CEP_SACADO, "
           "KODRU.FORMATA_CNPJ(C.CGC) CNPJ_SACADO, C.INSCRICAO_ESTADUAL INSCRICAO_SACADO, "
           "'**' || KODRU.EXTENSO(" + d.valor + ") || '**' EXTENSO, "
           "'Reconheço (cemos) a exatidão desta DUPLICATA DE VENDA MERCANTIL, na importância acima "
           "que pagarei à ' || E.RAZAO_SOCIAL || '., ou à sua ordem na praça e vencimento acima indicados.' ACEITE "
           "FROM KODRU_MAT.NOTA_SAIDA NS JOIN KODRU_FIS.EMPRESA E ON E.CODIGO_EMPRESA = NS.CODIGO_EMPRESA " +
           d.origem + "LEFT JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = " + d.cliente +
           " LEFT JOIN KODRU_FIN.CIDADE CI ON CI.ID_CIDADE = C.CODIGO_CIDADE "
           "WHERE NS.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 8) "
           "AND NS.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KODRU.EMPRESAS_PERMITIDAS) ";
}

// The receivable titles of the invoice, one row each, and those of its sales order related to no
// invoice, one row (the order's first title) with the invoice's total; 'CA' keeps only titles
// collected by duplicata.
std::string Titulos(const std::string& cliente, bool soCarteira) {
    // An inner join, so titles of another collection kind drop out. It refers to T and therefore
    // has to come after the join that brings TITULO_RECEBER.
    const std::string especie =
        soCarteira ? "JOIN KODRU_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA AND EC.TIPO = 'CA' "
                   : "";
    // DESCONTO is a percentage here: a title of 250.00 with DESCONTO 2 gives a discount of 5.00,
    // and a null on either side gives 0.
    Duplicata d{"T.VALOR", "T.NUMERO_TITULO", "T.SEQUENCIAL_TITULO_RECEBER", "T.DATA_EMISSAO", "T.DATA_VENCIMENTO",
                "ROUND(NVL(T.VALOR, 0) * NVL(T.DESCONTO, 0) / 100, 2)", "T.DATA_DESCONTO", cliente, ""};
    d.origem = "JOIN KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA "
               "JOIN KODRU_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER " + especie;
    // The copy keeps the title's number, dates and discount; the value and the joins are what
    // differ for the order's title.
    Duplicata p = d;
    p.valor = "NS.VALOR_TOTAL";
    // MIN over no rows yields NULL, which equals nothing, so an invoice whose order has no such
    // title adds no row to this half.
    p.origem = "JOIN KODRU_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = (SELECT MIN(R.SEQUENCIAL_TITULO_RECEBER) "
               "FROM KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R WHERE R.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO "
               "AND R.SEQUENCIAL_NOTA_SAIDA IS NULL) " + especie;
    // UNION ALL needs the same columns in the same order on both sides. Both halves come from
    // Linha, so a column added there stays aligned.
    return Linha(d) + " UNION ALL " + Linha(p);
}

// No titles yet: one duplicata per installment of the order's payment condition, the invoice's
// total split in equal parts with the rounding cents on the last one.
std::string Parcelas() {
    // Correlated with the PC row being read. That row belongs to the condition itself, so the
    // count is at least 1 and the division below cannot be by zero.
    const std::string n = "(SELECT COUNT(*) FROM KODRU_VEN.PARCELA_CONDICAO X "
                          "WHERE X.CODIGO_CONDICAO_PAGAMENTO = PC.CODIGO_CONDICAO_PAGAMENTO)";
    // The last installment is found by its highest number, not by the count, so gaps in the
    // numbering do not misplace the rounding cents.
    const std::string ultima = "(SELECT MAX(X.NUMERO_PARCELA) FROM KODRU_VEN.PARCELA_CONDICAO X "
                               "WHERE X.CODIGO_CONDICAO_PAGAMENTO = PC.CODIGO_CONDICAO_PAGAMENTO)";
    const std::string parte = "ROUND(NS.VALOR_TOTAL / " + n + ", 2)";
    // 100.00 in three installments gives 33.33, 33.33 and 100.00 - 33.33 * 2 = 33.34; with one
    // installment the whole total remains. Installment 2 of invoice 1234 is numbered 1234/2 and
    // falls due QUANTIDADE_DIAS after the issue, or on the issue date when that is null. The join
    // to PEDIDO is an inner one, so an invoice without an order gives no rows.
    Duplicata d{"CASE WHEN PC.NUMERO_PARCELA = " + ultima + " THEN NS.VALOR_TOTAL - " + parte + " * (" + n +
                    " - 1) ELSE " + parte + " END",
                "NS.NOTA_SAIDA || '/' || PC.NUMERO_PARCELA", "NULL", "NS.DATA_EMISSAO",
                "NS.DATA_EMISSAO + NVL(PC.QUANTIDADE_DIAS, 0)", "0", "NULL", "NS.CODIGO_CLIENTE",
                "JOIN KODRU_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO "
                "JOIN KODRU_VEN.PARCELA_CONDICAO PC ON PC.CODIGO_CONDICAO_PAGAMENTO = P.CODIGO_CONDICAO_PAGAMENTO "};
    return Linha(d);
}

}  // namespace

// There is no default branch: a new enumerator needs its own case, otherwise linhas stays empty
// and the outer SELECT is not valid SQL.
std::string SqlImpressaoDuplicata(TTextoDuplicata texto) {
    std::string linhas;
    switch (texto) {
        case TTextoDuplicata::Q_Impressao_Duplicata: linhas = Titulos("NS.CODIGO_CLIENTE", true); break;
        case TTextoDuplicata::Q_Impressao_Duplicata_MetodoC: linhas = Titulos("T.CODIGO_CLIENTE", false); break;
        case TTextoDuplicata::Q_DuplicataSemTitulo: linhas = Parcelas(); break;
        // The note's client wins, and the title's is taken when the note has none.
        case TTextoDuplicata::Q_Duplicata_Marchant: linhas = Titulos("NVL(NS.CODIGO_CLIENTE, T.CODIGO_CLIENTE)", false); break;
    }
    // The outer SELECT lets one ORDER BY sort both halves of a union by their column aliases,
    // which puts a payer's duplicatas together by invoice and due date.
    return "SELECT * FROM (" + linhas + ") D ORDER BY D.NOME_SACADO, D.NOTA_SAIDA, D.DATA_VENCIMENTO, "
           "D.SEQUENCIAL_TITULO_RECEBER";
}

int VerificaMarchant(const Variant& romaneio) {
    QueryPtr q = Consulta("SELECT COUNT(*) FROM KODRU_VEN.PEDIDO P, KODRU_FIN.REPRESENTANTE RP "
                          "WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO "
                          "AND RP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE AND RP.ID_TIPO_COMISSAO = 3");
    q->SetName("Q_VerificaMarchant");
    q->ParamByName("SEQUENCIAL_ROMANEIO")->SetValue(romaneio);
    q->Open();
    // COUNT without GROUP BY returns exactly one row, so the field can be read without testing for
    // an empty result; a load without such orders gives 0.
    return q->Fields[0]->AsInteger();
}

// Activities other than FRIG and SOAP take the text limited to 'CA' titles. For those two,
// Marchant 2, or Marchant 0 with Distribuir "C", selects Q_Duplicata_Marchant. Marchant 0 with
// another Distribuir leaves the choice to the load's representatives: one order with commission
// type 3 is enough for the installment text.
TTextoDuplicata EscolheTextoDuplicata(const TDocumentosFinanceiros& d) {
    const std::string ramo = Trim(RamoAtividadeEmpresa(d.Empresa));
    if (ramo != "FRIG" && ramo != "SOAP") return TTextoDuplicata::Q_Impressao_Duplicata;
    if (d.Marchant <= 0 && d.Distribuir != "C")
        return VerificaMarchant(d.Romaneio) > 0 ? TTextoDuplicata::Q_DuplicataSemTitulo
                                                : TTextoDuplicata::Q_Impressao_Duplicata_MetodoC;
    return TTextoDuplicata::Q_Duplicata_Marchant;
}

// The lookup is by exact symbol name and the cast at the end checks nothing, so a layout must be
// exported unmangled, in the same letter case, and take a single pointer.
TRotinaDuplicata RotinaDuplicata(const std::string& nome) {
    if (nome.empty()) return nullptr;
    Dl_info info{};
    // dladdr on this function's own address tells which module file contains this code, wherever
    // it was installed.
    if (dladdr(reinterpret_cast<void*>(&RotinaDuplicata), &info) == 0 || info.dli_fname == nullptr) return nullptr;
    // The library's own module first, then the program that loaded it (where this code is a
    // library of its own beside the program that exports the layout).
    void* rotina = nullptr;
    // RTLD_NOLOAD returns a handle only if the module is already in memory, so no second copy is
    // loaded. dlclose gives back just the reference taken here; the module stays loaded because
    // this code is running from it, and the address found stays valid.
    if (void* modulo = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD)) {
        rotina = dlsym(modulo, nome.c_str());
        dlclose(modulo);
    }
    if (!rotina)
        if (void* programa = dlopen(nullptr, RTLD_LAZY)) {
            // A null file name stands for the main program, and the search also covers the
            // libraries loaded with it at start-up.
            rotina = dlsym(programa, nome.c_str());
            dlclose(programa);
        }
    return reinterpret_cast<TRotinaDuplicata>(rotina);
}

// The result tells the caller whether to go on with the run, not whether something was printed: an
// empty setting and a layout that could not be run both return true.
bool ImprimeDuplicatas(const std::string& sql_impressao_duplicata, void* instancia) {
    const Variant v = ValorConfiguracao("imprime_duplicata");
    // valor keeps the letter case as configured for the warning text, while layout is the
    // upper-case form used for the comparisons and the symbol lookup, so " padrao " counts as
    // PADRAO.
    const std::string valor = v.IsNullOrEmpty() ? std::string() : Trim(v.AsString());
    const std::string layout = AnsiUpperCase(valor);
    if (layout.empty()) return true;
    if (layout == "PADRAO") {
        if (BoletosEdoc().Duplicatas)
            BoletosEdoc().Duplicatas(sql_impressao_duplicata);
        else
            MessageDlg("Não foi possível executar a impressão da(s) duplicata(s)!", mtError, {mbOK});
        return true;
    }
    // A new layout has to be added to this list as well as exported, since a name missing here is
    // refused before the lookup.
    if (layout != "EX_EDOC_IMPRESSAO_DUPLICATA_DRAVINKOR" && layout != "EX_EDOC_IMPRESSAO_DUPLICATA_TORMELIZA" &&
        layout != "EX_IMPRESSAO_DUPLICATA_DRAVINKOR") {
        MessageDlg("Layout de Duplicata (" + valor +
                       ") não homologado para o eDoc! Verifique os parametros de configuração do sistema.",
                   mtWarning, {mbOK});
        return false;
    }
    // the installation's layout prints from the screen's data
    if (TRotinaDuplicata rotina = RotinaDuplicata(layout))
        rotina(instancia);
    else
        MessageDlg("Não foi possível executar a impressão da(s) duplicata(s)!", mtError, {mbOK});
    return true;
}
