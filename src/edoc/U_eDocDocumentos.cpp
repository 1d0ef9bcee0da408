/*
 * Issues boletos through the PlugBoleto service for the open titles of authorised invoices, and
 * sorts authorised invoices into duplicatas and boletos for printing. The service class chains its
 * queries through numbered lists in KODRU.CLAUSULA_IN: each BeforeOpen handler fills the list its
 * query reads, often from a query opened earlier, so the opening order matters. It runs from notes
 * to titles, then to bank remarks and the request for registered boletos. The actual sending and
 * printing go through callbacks held in one shared registry. The free functions work on lists 7, 8
 * and 9, and list 9 is also refilled by the class.
 */
#include "src/edoc/U_eDocDocumentos.h"

#include <memory>

#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Fiscal.h"
#include "src/core/U_Consulta.h"
#include "src/edoc/U_eDocCanhotosPendentes.h"
#include "src/edoc/U_eDocValePallet.h"
#include "src/edoc/U_eDocVoucher.h"

namespace {

// Shared by the whole program and without callbacks until RegistraBoletosEdoc is called, so users
// test a callback before relying on it.
TBoletosEdoc g_boletos;

using vs::dados::QueryPtr;

using vs::dados::Consulta;

// The open titles of authorised invoices whose boletos go through the service; the fragments
// restrict them to the invoices of list 9 (CRITERIO-01) or the titles of list 10 (CRITERIO-00).
const char* kSqlParametrosPlugBoleto =
    "SELECT * FROM (SELECT /*PRG #9070*/ TR.SEQUENCIAL_TITULO_RECEBER, TR.NUMERO_TITULO, TR.NUMERO_TITULO_BANCO, "
    "TR.CODIGO_EMPRESA, DECODE(:OPCAO_VALOR, 0, TR.VALOR, "
    "KODRU_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(TR.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE)) VALOR, TR.DATA_VENCIMENTO, "
    "TR.SEQ_CONTA_CORRENTE_DEFAULT, TR.CODIGO_BANCO, TR.CODIGO_CLIENTE, TR.ID_INTEGRACAO_PLUGBOLETO, "
    "R.SEQUENCIAL_NOTA_SAIDA NOTA_SAIDA, "
    // what the service's boleto is made of: the payee's account, the payer, dates, fine and protest
    "TR.DATA_EMISSAO, TR.ID_ESPECIE_COBRANCA, TR.DESCONTO, TR.DATA_DESCONTO, TR.MULTA, "
    "ROUND(TR.VALOR * NVL(TR.MULTA, 0) / 100, 2) VALOR_MULTA, 0 DESCONTO_ABATIMENTO, NVL(CC.DIAS_PROTESTO, 0) DIAS_PROTESTO, "
    "B.LOCAL_PAGAMENTO, CC.NUMERO_CONTA CONTA_CORRENTE_DEFAULT, CC.DIGITO_CONTA DIGITO_CONTA_CORRENTE_DEFAULT, "
    "CC.ACEITE_COBRANCA, CL.RAZAO_SOCIAL NOME_CLIENTE, KODRU.SO_NUMERO(CL.CGC) CNPJ_CLIENTE, CL.ENDERECO, "
    "CL.NUMERO ENDERECO_NUMERO_PLUGBOLETO, CL.BAIRRO, KODRU.SO_NUMERO(CL.CEP) CEP, CL.CIDADE, CL.UF, "
    "KODRU.SO_NUMERO(E.CGC) CNPJ, NVL(PC.CERTIFICADO_BOLETO_DIAS_AVISO, 0) certificado_boleto_dias_aviso, "
    "PC.CERTIFICADO_BOLETO_VENCIMENTO certificado_boleto_vencimento "
    "FROM KODRU_FIN.TITULO_RECEBER TR, KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R, KODRU_MAT.NOTA_SAIDA NS, "
    "KODRU_NFE.NOTA_FISCAL NF, KODRU_FIN.CONTA_CORRENTE CC, KODRU_FIN.BANCO B, KODRU_FIN.CLIENTE CL, KODRU_FIS.EMPRESA E, "
    "KODRU_FIN.PARAMETROS_COBRANCA PC "
    "WHERE R.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER AND NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA "
    "AND NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL AND NF.SITUACAO = 'A' AND TR.DATA_BAIXA IS NULL "
    "AND CC.SEQUENCIAL_CONTA_CORRENTE(+) = TR.SEQ_CONTA_CORRENTE_DEFAULT AND B.CODIGO_BANCO(+) = TR.CODIGO_BANCO "
    "AND CL.CODIGO_CLIENTE(+) = TR.CODIGO_CLIENTE AND E.CODIGO_EMPRESA(+) = TR.CODIGO_EMPRESA "
    "AND PC.SEQUENCIAL_CONTA_CORRENTE(+) = TR.SEQ_CONTA_CORRENTE_DEFAULT AND PC.ID_ESPECIE_COBRANCA(+) = TR.ID_ESPECIE_COBRANCA "
    "AND PC.CODIGO_EMPRESA(+) = NVL(TR.CODIGO_EMPRESA_LOCAL, TR.CODIGO_EMPRESA) "
    "/*CRITERIO-00(R) AND TR.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 10) "
    "CRITERIO-00(R)*/ "
    "/*CRITERIO-01(R) AND R.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 9) "
    "CRITERIO-01(R)*/) T";

// Accepts a load by its own key or by its master's. With 50 in list 13, the notes of load 50 come
// back together with those of every load whose master is 50.
const char* kSqlNotasPlugBoleto =
    "SELECT NS.ID_NOTA_FISCAL, NS.SEQUENCIAL_NOTA_SAIDA FROM KODRU_MAT.NOTA_SAIDA NS, KODRU_VEN.ROMANEIO R "
    "WHERE R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO "
    "AND (R.SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 13) "
    "  OR R.SEQUENCIAL_ROMANEIO_MASTER IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 13))";

// Starts from the invoice id, unlike the query by load, and returns title keys directly. That is
// why Visi sends its result to list 10 and not to list 9.
const char* kSqlNotaSaidaPlugBoleto =
    "SELECT R.SEQUENCIAL_TITULO_RECEBER FROM KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R, KODRU_MAT.NOTA_SAIDA NS "
    "WHERE NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA AND NS.ID_NOTA_FISCAL = :ID_NOTA_FISCAL";

// Reads the titles from the database again instead of reusing the parameters query, so it shows
// their values as they stand after the inclusion. The outer join keeps a title whose company is
// not found.
const char* kSqlSolicitaPlugBoleto =
    "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.VALOR, T.ID_INTEGRACAO_PLUGBOLETO, KODRU.SO_NUMERO(E.CGC) CNPJ "
    "FROM KODRU_FIN.TITULO_RECEBER T, KODRU_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA(+) = T.CODIGO_EMPRESA "
    "AND T.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 12)";

// The account's own remark wins when its flag is 1, otherwise the bank's is used. The account is
// outer joined, so a title without an account still gets the bank's remark, while a null bank
// returns no row.
const char* kSqlObsBancos =
    "SELECT CASE WHEN NVL(C.UTILIZA_OBSERVACAO_BOLETO, 0) = 1 THEN C.OBSERVACAO_BOLETO ELSE B.OBSERVACAO_BOLETO END "
    "OBSERVACAO_BOLETO FROM KODRU_FIN.BANCO B, KODRU_FIN.CONTA_CORRENTE C "
    "WHERE B.CODIGO_BANCO = :BANCO AND C.SEQUENCIAL_CONTA_CORRENTE(+) = :SEQUENCIAL_CONTA_CORRENTE";

// A lone dot counts as missing, just like a blank value, and the trim makes " . " count as well.
bool SemNossoNumero(TDataSet* t) {
    const std::string nn = Trim(t->FieldByName("NUMERO_TITULO_BANCO")->AsString());
    return nn.empty() || nn == ".";
}

}  // namespace

// Replaces the whole set of callbacks, so a later registration drops the ones it does not supply.
void RegistraBoletosEdoc(TBoletosEdoc Boletos) { g_boletos = std::move(Boletos); }
const TBoletosEdoc& BoletosEdoc() { return g_boletos; }

// Creates the queries as owned components and hooks the handlers that prepare them. Because lists
// and parameters are set in BeforeOpen, callers only close and open a query, in the right order.
TBoletosServicoEdoc::TBoletosServicoEdoc(TComponent* AOwner) : TComponent(AOwner) {
    SetName("BoletosServico");
    auto query = [&](const char* nome, const char* sql) {
        auto* q = new TQuery(this);
        q->SetName(nome);
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(sql);
        return q;
    };
    Q_ParametrosPlugBoleto = query("Q_ParametrosPlugBoleto", kSqlParametrosPlugBoleto);
    // The untouched text is kept because Visi rewrites the SQL on each open;
    // restaurarParametrosBoleto starts again from this copy.
    FSQLPlugBoleto = kSqlParametrosPlugBoleto;
    Q_NotasPlugBoleto = query("Q_NotasPlugBoleto", kSqlNotasPlugBoleto);
    Q_NotaSaidaPlugBoleto = query("Q_NotaSaidaPlugBoleto", kSqlNotaSaidaPlugBoleto);
    Q_SolicitaPlugBoleto = query("Q_SolicitaPlugBoleto", kSqlSolicitaPlugBoleto);
    Q_Obs_Bancos = query("Q_Obs_Bancos", kSqlObsBancos);

    Q_NotasPlugBoleto->BeforeOpen = [this](TDataSet*) { Q_NotasPlugBoletoBeforeOpen(); };
    Q_NotaSaidaPlugBoleto->BeforeOpen = [this](TDataSet*) { Q_NotaSaidaPlugBoletoBeforeOpen(); };
    Q_ParametrosPlugBoleto->BeforeOpen = [this](TDataSet*) { Visi(); };
    Q_SolicitaPlugBoleto->BeforeOpen = [this](TDataSet*) { Q_SolicitaPlugBoletoBeforeOpen(); };
    Q_Obs_Bancos->BeforeOpen = [this](TDataSet*) { Q_Obs_BancosBeforeOpen(); };
}

// Reloads the source of the tab in view, the load tab being asked first. A tab callback that was
// never set counts as not shown. This has to run before the parameters query is opened, since Visi
// reads its keys from the query reopened here.
void TBoletosServicoEdoc::reabrirNotasBoleto() {
    if (AbaRomaneio && AbaRomaneio()) {
        Q_NotasPlugBoleto->Close();
        Q_NotasPlugBoleto->Open();
    } else if (AbaNFe && AbaNFe()) {
        Q_NotaSaidaPlugBoleto->Close();
        Q_NotaSaidaPlugBoleto->Open();
    }
}

// Visi appends an ORDER BY and switches fragments on each open. Reopening without restoring the
// text would append a second ORDER BY and break the statement.
void TBoletosServicoEdoc::restaurarParametrosBoleto() {
    Q_ParametrosPlugBoleto->Close();
    Q_ParametrosPlugBoleto->SQL.SetText(FSQLPlugBoleto);
    Q_ParametrosPlugBoleto->Open();
}

// Decides by the account of the first title only. An account with a PlugBoleto id gives "PG",
// otherwise its own remittance type is used, and "SM" is the answer when there is no title, no
// account or a blank type. It leaves the reopened queries open.
std::string TBoletosServicoEdoc::TipoRemessaContaPadrao() {
    reabrirNotasBoleto();
    restaurarParametrosBoleto();
    std::string tipo;
    if (!Q_ParametrosPlugBoleto->IsEmpty()) {
        QueryPtr q = Consulta("SELECT  CASE WHEN CT.ID_CONTA_PLUGBOLETO IS NOT NULL THEN 'PG' ELSE  CT.TIPO_REMESSA  END "
                              "TIPO_REMESSA FROM KODRU_FIN.CONTA_CORRENTE CT WHERE CT.SEQUENCIAL_CONTA_CORRENTE = :CONTA");
        q->ParamByName("CONTA")->SetValue(Q_ParametrosPlugBoleto->FieldByName("SEQ_CONTA_CORRENTE_DEFAULT")->Value());
        q->Open();
        if (!q->IsEmpty()) tipo = Trim(q->Fields[0]->AsString());
    }
    return tipo.empty() ? "SM" : tipo;
}

// Has the database assign the bank number of one title. It commits by itself only when no
// transaction was open, so inside a caller's transaction the number stands or falls with that
// transaction.
void TBoletosServicoEdoc::GeraNossoNumero(const Variant& titulo) {
    TDatabase* db = Q_ParametrosPlugBoleto->Database();
    // Without a database object propria stays false, and no transaction call is made on a null
    // pointer.
    const bool propria = db && !db->InTransaction();
    if (propria) db->StartTransaction();
    try {
        QueryPtr b = Consulta("begin\n  kodru_fin.pkg_titulo_receber.geranossonumero(:p_sequencial_titulo_receber);\nend;");
        b->ParamByName("p_sequencial_titulo_receber")->SetValue(titulo);
        b->ExecSQL();
        if (propria) db->Commit();
    } catch (const EAbort&) {
        if (propria && db->InTransaction()) db->Rollback();
        throw;
    } catch (const std::exception& e) {
        if (propria && db->InTransaction()) db->Rollback();
        throw Exception("Não foi possível gerar o nosso número do título " + titulo.AsString() + "!\r" + e.what());
    }
}

// Loads the titles, makes sure each has a bank number, then includes them in the service and
// consults the result. Every check comes before Incluir, so a failure in any of them means nothing
// was sent. Registra may be empty, in which case the messages are skipped but the exceptions are
// still thrown.
void TBoletosServicoEdoc::GeraBoletosPlugBoleto(TRichEdit* Log, const std::function<void(const std::string&, TColor)>& Registra,
                                                int Empresa) {
    // Runs on every exit, early return and exception included, so the next run does not inherit
    // keys in the lists or open queries from this one.
    struct Fecha {
        TBoletosServicoEdoc* s;
        ~Fecha() {
            for (int l : {9, 10, 12, 13}) LimpaClausulaIn(l);
            s->fecharConsultasBoleto();
        }
    } fecha{this};
    reabrirNotasBoleto();
    restaurarParametrosBoleto();
    // The first row decides whether numbers are generated, and when they are, every title goes
    // through the procedure. If the first has a number and the second has none, nothing is
    // generated and the full check further down stops the run.
    if (!Q_ParametrosPlugBoleto->IsEmpty() && SemNossoNumero(Q_ParametrosPlugBoleto)) {
        // The keys are copied out first, so generating the numbers does not depend on the cursor
        // of the open query.
        std::vector<Variant> titulos;
        for (Q_ParametrosPlugBoleto->First(); !Q_ParametrosPlugBoleto->Eof(); Q_ParametrosPlugBoleto->Next())
            titulos.push_back(Q_ParametrosPlugBoleto->FieldByName("SEQUENCIAL_TITULO_RECEBER")->Value());
        try {
            // When no transaction is open each number is committed on its own. If the third title
            // fails, the first two keep their new numbers and the boletos are still not sent.
            for (const Variant& t : titulos) GeraNossoNumero(t);
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            // A boleto registered without its number cannot be paid: nothing is sent.
            if (Registra) Registra(e.what(), clRed);
            throw;
        }
        // The rows in memory still show the old blank numbers, so the query is run again before
        // the check below looks at them.
        restaurarParametrosBoleto();
    }
    // Having no open title is not an error: the method returns quietly, and the lists and queries
    // are still cleaned up.
    if (Q_ParametrosPlugBoleto->IsEmpty()) return;
    // Looks at every row, whether or not numbers were generated above, and a single missing one
    // stops the whole batch.
    for (Q_ParametrosPlugBoleto->First(); !Q_ParametrosPlugBoleto->Eof(); Q_ParametrosPlugBoleto->Next())
        if (SemNossoNumero(Q_ParametrosPlugBoleto)) {
            const std::string m = "O título " + Q_ParametrosPlugBoleto->FieldByName("SEQUENCIAL_TITULO_RECEBER")->AsString() +
                                  " está sem nosso número! Os boletos não foram enviados ao PlugBoleto.";
            if (Registra) Registra(m, clRed);
            throw Exception(m);
        }
    // The check leaves the cursor past the last row. Q_Obs_Bancos takes its bank and account from
    // the current row, so the cursor must be back on a title before that query opens.
    Q_ParametrosPlugBoleto->First();
    // Both callbacks are required before anything is sent, so boletos are not included when they
    // could not be consulted and printed afterwards.
    if (!g_boletos.Incluir || !g_boletos.ConsultarImprimir)
        throw Exception("O envio de boletos ao PlugBoleto não está disponível nesta instalação.");
    if (Registra) Registra("Integração PlugBoleto. Incluindo boletos, Aguarde...", clBlack);
    // Opened once for the batch, so the remark is that of the first title's bank and account.
    Q_Obs_Bancos->Close();
    Q_Obs_Bancos->Open();
    Screen->SetCursor(crHourGlass);
    // Puts the normal cursor back even when a callback throws.
    struct Cursor {
        ~Cursor() { Screen->SetCursor(crDefault); }
    } cursor;
    g_boletos.Incluir(Q_ParametrosPlugBoleto, Q_Obs_Bancos, Log);
    // Must follow Incluir while the parameters query is still open, because the list of titles to
    // consult is taken from it.
    consultarBoletosIncluidos(Log, Empresa);
}

// Opening the query fills list 12 from the titles just handled, and with no rows the service is
// not called. It calls ConsultarImprimir directly, relying on the check GeraBoletosPlugBoleto
// makes beforehand.
void TBoletosServicoEdoc::consultarBoletosIncluidos(TRichEdit* Log, int Empresa) {
    Q_SolicitaPlugBoleto->Close();
    Q_SolicitaPlugBoleto->Open();
    if (!Q_SolicitaPlugBoleto->IsEmpty()) g_boletos.ConsultarImprimir(Q_SolicitaPlugBoleto, Log, Empresa);
}

void TBoletosServicoEdoc::fecharConsultasBoleto() {
    for (TQuery* q : {Q_SolicitaPlugBoleto, Q_ParametrosPlugBoleto, Q_NotasPlugBoleto, Q_NotaSaidaPlugBoleto, Q_Obs_Bancos})
        q->Close();
}

// ---------------------------------------------------------------- documents of invoices

bool DevolucaoEntradaGeraBoleto(int empresa) {
    // Without a settings row for the company, or with a null setting, the answer is no; only the
    // value 1 enables it.
    QueryPtr q = Consulta("SELECT NVL(DEVOLUCAO_ENTRADA_BOLETO ,0) DEVOLUCAO_ENTRADA_BOLETO FROM KODRU_MAT.PARAMETRO_MATERIAIS "
                          "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    q->ParamByName("CODIGO_EMPRESA")->SetAsInteger(empresa);
    q->Open();
    return !q->IsEmpty() && q->Fields[0]->AsInteger() == 1;
}

// The argument goes into the text and is not bound, which lets it name a column of the outer
// query, as in NS.SEQUENCIAL_ROMANEIO. The result is one select column, counting the load's orders
// whose representative and customer are the same entity and whose commission type has composition
// 'R'; it is 0 when there are none.
std::string SqlMarchant(const std::string& romaneio) {
    return "(SELECT COUNT(*) FROM KODRU_VEN.PEDIDO MP, KODRU_FIN.REPRESENTANTE MR, KODRU_FIN.CLIENTE MC, "
           "KODRU_FIN.TIPO_COMISSAO MT WHERE MP.SEQUENCIAL_ROMANEIO = " + romaneio +
           " AND MR.CODIGO_REPRESENTANTE = MP.CODIGO_REPRESENTANTE AND MC.CODIGO_CLIENTE = MP.CODIGO_CLIENTE "
           "AND MR.ID_ENTIDADE = MC.ID_ENTIDADE AND MT.ID_TIPO_COMISSAO = MR.ID_TIPO_COMISSAO "
           "AND MT.COMPOSICAO = 'R') MARCHANT";
}

// Takes the invoices of list 7, which must be filled beforehand, and splits them: duplicatas go to
// list 8, the rest to list 9. A note with no collection kind at all counts as a boleto, because a
// null type is not equal to 'CA'. For notes 30 ('CA'), 20 and 10, list 8 gets 30, list 9 gets 20
// and 10, both flags are set, and the header fields come from 30.
TDocumentosFinanceiros SeparaDocumentosFinanceiros() {
    // collection by the order's kind, else the title's; 'CA' is a duplicata
    QueryPtr q = Consulta(
        "SELECT NS.CODIGO_EMPRESA, NS.SEQUENCIAL_NOTA_SAIDA, NF.ORIGEM, NS.SEQUENCIAL_ROMANEIO, "
        "(SELECT RO.DISTRIBUIR FROM KODRU_VEN.ROMANEIO RO WHERE RO.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO) DISTRIBUIR, "
        + SqlMarchant("NS.SEQUENCIAL_ROMANEIO") + ", "
        "CASE WHEN NVL((SELECT E.TIPO FROM KODRU_VEN.PEDIDO P, KODRU_FIN.ESPECIE_COBRANCA E "
        "  WHERE P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO AND E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA), "
        "  (SELECT MAX(E.TIPO) FROM KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R, KODRU_FIN.TITULO_RECEBER T, "
        "  KODRU_FIN.ESPECIE_COBRANCA E WHERE R.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA "
        "  AND T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER AND E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA)) "
        "  = 'CA' THEN 'S' ELSE 'N' END DUPLICATA "
        "FROM KODRU_MAT.NOTA_SAIDA NS, KODRU_NFE.NOTA_FISCAL NF WHERE NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL "
        "AND NS.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 7) "
        "ORDER BY NS.SEQUENCIAL_NOTA_SAIDA DESC");
    q->SetName("Q_Documentos_Financeiros");
    q->Open();
    TDocumentosFinanceiros d;
    // Cleared even when no invoice is found, so keys from an earlier split cannot be taken for
    // this one's.
    LimpaClausulaIn(8);
    LimpaClausulaIn(9);
    for (q->First(); !q->Eof(); q->Next()) {
        // The order is descending, so the first row is the note with the highest sequence, and it
        // alone supplies the company, origin and load. A batch that mixes companies or loads is
        // described by that note only.
        if (q->RecNo() == 1) {
            d.Empresa = q->FieldByName("CODIGO_EMPRESA")->AsInteger();
            d.Origem = q->FieldByName("ORIGEM")->AsString();
            d.Distribuir = q->FieldByName("DISTRIBUIR")->AsString();
            d.Marchant = q->FieldByName("MARCHANT")->AsInteger();
            d.Romaneio = q->FieldByName("SEQUENCIAL_ROMANEIO")->Value();
        }
        const bool duplicata = q->FieldByName("DUPLICATA")->AsString() == "S";
        InsereClausulaIn(duplicata ? 8 : 9, q->FieldByName("SEQUENCIAL_NOTA_SAIDA")->Value());
        (duplicata ? d.Duplicatas : d.Boletos) = true;
    }
    return d;
}

// Answers whether every account and collection kind used by the titles of the list 7 invoices is
// approved for boletos. The grouping tests each combination once, however many titles share it. A
// title without an account of its own is judged by its bank's account.
bool VerificarHomologacaoBoletos() {
    QueryPtr q = Consulta(
        "SELECT T.ID_ESPECIE_COBRANCA, NVL(T.SEQ_CONTA_CORRENTE_DEFAULT, B.SEQUENCIAL_CONTA_CORRENTE) CONTA, "
        "T.SUPPLIER_CODIGO_AUTORIZACAO, C.NUMERO_CONTA || '-' || C.DIGITO_CONTA NUMERO_CONTA "
        "FROM KODRU_FIN.TITULO_RECEBER T, KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R, KODRU_MAT.NOTA_SAIDA NS, "
        "KODRU_FIN.BANCO B, KODRU_FIN.CONTA_CORRENTE C "
        "WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA "
        "AND NS.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 7) "
        "AND B.CODIGO_BANCO(+) = T.CODIGO_BANCO "
        "AND C.SEQUENCIAL_CONTA_CORRENTE(+) = NVL(T.SEQ_CONTA_CORRENTE_DEFAULT, B.SEQUENCIAL_CONTA_CORRENTE) "
        "GROUP BY T.ID_ESPECIE_COBRANCA, NVL(T.SEQ_CONTA_CORRENTE_DEFAULT, B.SEQUENCIAL_CONTA_CORRENTE), "
        "T.SUPPLIER_CODIGO_AUTORIZACAO, C.NUMERO_CONTA || '-' || C.DIGITO_CONTA");
    q->Open();
    // Having no titles counts as not approved; without this test the loop would run zero times and
    // answer true.
    if (q->IsEmpty()) return false;
    for (q->First(); !q->Eof(); q->Next()) {
        // Titles carrying a supplier authorisation code are exempt, so a set made up only of those
        // is approved.
        if (!q->FieldByName("SUPPLIER_CODIGO_AUTORIZACAO")->IsNull()) continue;
        if (!BoletoHomologado(q->FieldByName("NUMERO_CONTA")->AsString(), true, q->FieldByName("CONTA")->AsFloat(),
                              q->FieldByName("ID_ESPECIE_COBRANCA")->AsFloat()))
            return false;
    }
    return true;
}

// Reads list 9, so it is meaningful only after the list is filled. It is true both when every
// title is settled and when the invoices have no titles at all.
bool SemTitulosReceberEmAberto() {
    QueryPtr q = Consulta("SELECT 1 FROM KODRU_FIN.TITULO_RECEBER T, KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R "
                          "WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND T.DATA_BAIXA IS NULL "
                          "AND R.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 9)");
    q->Open();
    return q->IsEmpty();
}

// True as soon as one title of the list 9 invoices has no boleto record. Settled titles count too,
// since the settlement date is not looked at here.
bool ExisteTituloSemBoleto() {
    QueryPtr q = Consulta("SELECT 1 FROM KODRU_FIN.TITULO_RECEBER T, KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R "
                          "WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER "
                          "AND R.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 9) "
                          "AND NOT EXISTS (SELECT 1 FROM KODRU_FIN.TITULO_RECEBER_BOLETO B "
                          "WHERE B.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)");
    q->Open();
    return !q->IsEmpty();
}

// The question is asked only when some title lacks a boleto and a dialog was registered; otherwise
// the answer is yes. An ordinary error while checking or asking also leaves it at yes, so it does
// not hold up the documents, whereas a cancel goes on to the caller.
int PerguntaBoletosPendentes() {
    int resposta = mrYes;
    try {
        if (ExisteTituloSemBoleto() && BoletosEdoc().PerguntaPendentes) resposta = BoletosEdoc().PerguntaPendentes();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
    }
    return resposta;
}

// Shows the closing papers of a batch: the return voucher, the pending receipts and the pallet
// voucher. The first and last work from the last authorised note, so autorizadas must be open, and
// its cursor is left on that note.
void PapeisFinaisDocumentos(TQuery* autorizadas, TVoucherDevolucao* voucher, TCanhotosPendentes* canhotos,
                            TValePalletNFe* pallet) {
    autorizadas->Last();
    const Variant ultima = autorizadas->FieldByName("ID_NOTA_FISCAL")->Value();
    if (voucher->Abrir(ultima)) voucher->Visualizar();
    // Lists 7, 8 and 9 end here, so a step that still needs the batch's invoices has to run before
    // this line.
    for (int l : {7, 8, 9}) LimpaClausulaIn(l);
    canhotos->VisualizarSeHouver();
    pallet->VisualizarSeHouver(ultima);
}


// Without a Romaneios callback the list is just emptied, and the query then returns no notes.
void TBoletosServicoEdoc::Q_NotasPlugBoletoBeforeOpen() {
    LimpaClausulaIn(13);
    if (Romaneios)
        for (const Variant& r : Romaneios()) InsereClausulaIn(13, r);
}

void TBoletosServicoEdoc::Q_NotaSaidaPlugBoletoBeforeOpen() {
    // With no current note the parameter is null, which matches nothing in SQL, so the result is
    // empty and no error is raised.
    Q_NotaSaidaPlugBoleto->ParamByName("ID_NOTA_FISCAL")->SetValue(NotaAtual ? NotaAtual() : Variant());
}

// Prepares the parameters query just before it opens: fills the key list for the tab in view,
// enables the matching filter, adds the order and sets the parameters. It expects the SQL text as
// restored from FSQLPlugBoleto, and the tab's source query already open.
void TBoletosServicoEdoc::Visi() {
    // the list of the shown tab's keys, and only its fragment switched on
    auto criterio = [this](int lista, TQuery* q, const char* coluna, const char* trecho) {
        // A closed source query leaves the list empty, and the enabled filter then lets no title
        // through.
        LimpaClausulaIn(lista);
        if (q->Active())
            for (q->First(); !q->Eof(); q->Next()) InsereClausulaIn(lista, q->FieldByName(coluna)->Value());
        // Both filters are turned off before one is turned on, so a choice left from the other tab
        // cannot narrow the result as well.
        AlternaTrechoSQL(*Q_ParametrosPlugBoleto, {"CRITERIO-00", "CRITERIO-01"}, false);
        AlternaTrechoSQL(*Q_ParametrosPlugBoleto, {trecho}, true);
    };
    if (AbaRomaneio && AbaRomaneio())
        criterio(9, Q_NotasPlugBoleto, "SEQUENCIAL_NOTA_SAIDA", "CRITERIO-01");
    else if (AbaNFe && AbaNFe())
        criterio(10, Q_NotaSaidaPlugBoleto, "SEQUENCIAL_TITULO_RECEBER", "CRITERIO-00");
    // The base text wraps everything in a subquery named T, so the order can be appended at the
    // end and sort by the aliases. Titles of the same invoice therefore come out together.
    Q_ParametrosPlugBoleto->SQL.SetText(Q_ParametrosPlugBoleto->SQL.Text() +
                                        " ORDER BY T.NOTA_SAIDA, T.SEQUENCIAL_TITULO_RECEBER ");
    // With 0 the DECODE returns the title's face value; any other number would make it use the
    // value updated to DATA_BASE.
    Q_ParametrosPlugBoleto->ParamByName("OPCAO_VALOR")->SetAsInteger(0);
    // The cast drops the time of day, so a moment such as 45000.75 becomes 45000, midnight of the
    // same day.
    Q_ParametrosPlugBoleto->ParamByName("DATA_BASE")->SetAsDateTime(static_cast<double>(static_cast<int>(Now())));
}

// List 12 mirrors the titles now in the parameters query, or stays empty if that query is closed.
// The walk leaves its cursor at the end, so code that needs a current title afterwards must call
// First.
void TBoletosServicoEdoc::Q_SolicitaPlugBoletoBeforeOpen() {
    LimpaClausulaIn(12);
    if (Q_ParametrosPlugBoleto->Active())
        for (Q_ParametrosPlugBoleto->First(); !Q_ParametrosPlugBoleto->Eof(); Q_ParametrosPlugBoleto->Next())
            InsereClausulaIn(12, Q_ParametrosPlugBoleto->FieldByName("SEQUENCIAL_TITULO_RECEBER")->Value());
}

// Uses the title under the cursor. With no title both parameters are null and the query returns no
// remark, but it still opens.
void TBoletosServicoEdoc::Q_Obs_BancosBeforeOpen() {
    const bool titulo = Q_ParametrosPlugBoleto->Active() && !Q_ParametrosPlugBoleto->IsEmpty();
    Q_Obs_Bancos->ParamByName("BANCO")->SetValue(titulo ? Q_ParametrosPlugBoleto->FieldByName("CODIGO_BANCO")->Value()
                                                        : Variant());
    Q_Obs_Bancos->ParamByName("SEQUENCIAL_CONTA_CORRENTE")
        ->SetValue(titulo ? Q_ParametrosPlugBoleto->FieldByName("SEQ_CONTA_CORRENTE_DEFAULT")->Value() : Variant());
}
