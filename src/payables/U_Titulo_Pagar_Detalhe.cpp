/*
 * Builds and runs the editor of one payable title. The header record lives in the dataset that
 * Principal() returns, normally the one of the list form, while cost lines, modalities,
 * occurrences and attachments sit in datasets of their own, reopened by the title's key. The
 * constructor creates queries and controls, FormCreate then makes the helper forms and installs
 * OnCommit, and FormShow loads a title and settles which controls are open. Field exits
 * recalculate dependent amounts as the user moves on. Grava stores the header, and OnCommit writes
 * the pending child rows and then the cost generation; before-post handlers refuse a row through
 * Recusa, which shows a message and aborts.
 */
#include "src/payables/TituloPagarSql.h"
#include "src/payables/AnexosTemporarios.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ShellAPI.h"
#include "src/core/Rotinas.h"
#include "src/core/U_DataModule_Library.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/core/U_KODRU_Fiscal.h"
#include "src/payables/U_GerarParcelasContasPagar.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Custo.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "src/payables/U_Titulo_Pagar_Ocorrencia.h"

// Points at the editor in use. FormCreate sets it and the destructor clears it only when it still
// names the instance being destroyed, so a newer editor keeps its place.
TF_Titulo_Pagar_Detalhe* F_Titulo_Pagar_Detalhe = nullptr;

namespace vs::payables {
// Empty until other code assigns it. FormCreate calls it to make the modality form; with no
// factory, Modalidade stays null, which is why the handlers below test that pointer before using
// it.
TFabricaModalidade FabricaModalidade;
}

using namespace vs::payables;

namespace {

// Creates a data source with an owner but no parent, as it is not a visual control. The owner
// frees it, so the returned pointer is not to be deleted by the caller.
TDataSource* Fonte(TComponent* Owner, const std::string& Nome, TDataSet* d) {
    auto* s = NovoComponente<TDataSource>(Owner, nullptr, Nome);
    s->SetDataSet(d);
    return s;
}

// Gives q the three statements through which ApplyUpdates writes its cached rows. Parameters are
// matched to fields by name, and the OLD_ prefix binds the value a field had before the edit; the
// key conditions use it so that the right row is found even if the key field was touched.
TUpdateSQL* Atualizacao(TComponent* Owner, const std::string& Nome, TQuery* q, const std::string& ins,
                        const std::string& mod, const std::string& del) {
    auto* u = NovoComponente<TUpdateSQL>(Owner, nullptr, Nome);
    u->InsertSQL.SetText(ins);
    u->ModifySQL.SetText(mod);
    u->DeleteSQL.SetText(del);
    q->SetUpdateObject(u);
    return u;
}



// Compares as text, so a setting that is null or holds anything but exactly "1" counts as off.
bool Config1(const std::string& c) { return VarToStr(ValorConfiguracao(c)) == "1"; }

// Closes before changing the parameter, because an open query keeps the rows it fetched with the
// former value. A query without that parameter is simply opened again.
void Reabre(TQuery* q, const std::string& param, const Variant& v) {
    q->Close();
    if (TParam* p = q->Params.FindParam(param)) p->SetValue(v);
    q->Open();
}

// Shows the message, then leaves by Abort, the exception that is reported to nobody. Raised in a
// before-post or before-delete handler it stops the operation, and being noreturn it lets callers
// treat the code after it as the accepted case.
[[noreturn]] void Recusa(const std::string& m, TMsgDlgType t) {
    MessageDlg(m, t, {mbOK});
    Abort();
}

// The user's active cost objects through the commitment's account, limited to one cost object.
int64_t ContaObjetosUsuario(const std::string& Base, const std::string& Usuario, const Variant& Empenho, const Variant& Objeto) {
    // Base must already have a WHERE clause and the parameters :U and :EM, since one more AND
    // condition is appended to its end. The result is a count: zero means that the user does not
    // reach this cost object through the commitment.
    std::string sql = Base;
    sql += " AND O.CODIGO_OBJETO_CUSTO = :O";
    return ValorSql(sql, {{"U", Variant(Usuario)}, {"EM", Empenho}, {"O", Objeto}}).AsInteger();
}

// Both arrays run in parallel, and their order is relied on elsewhere: FormCreate leaves out index
// 5 when the academic module is off, index 2 (advance) is switched by a flag, index 3 is the one
// open to manual titles, RG_OrigemClick treats positions above 2 as origins without invoices, and
// conversion and payroll must remain the last two.
const char* const kOrigens[] = {"M", "T", "A", "D", "P", "C", "O", "L"};
const char* const kOrigensNomes[] = {"Notas de Entradas", "Contratos", "Adiantamento", "Outras Despesas",
                                     "Previsões", "Acadêmico", "Conversão", "Folha Pagamento"};

}  // namespace

// The order of construction matters: queries and their handlers come first, then the controls
// bound to them, then the exit handlers and tabs, and FormCreate last, because it fills RG_Origem
// and installs the save hook on datasets that must already exist.
TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    SetName("F_Titulo_Pagar_Detalhe");
    SetCaption("Título Pagar Detalhe");

    Q_Baixa = NovaConsulta(this, "Q_Baixa",
                       "SELECT /*PRG #4044*/ 'Aprovado' SITUACAO, P.DATA_PAGAMENTO DATA, P.USUARIO, P.CODIGO_BANCO BANCO,"
                       " P.CODIGO_AGENCIA AGENCIA, P.NUMERO_CONTA CONTA, '(' || P.ESPECIE_MOVIMENTO || ') ' || P.DOCUMENTO DOCUMENTO,"
                       " NVL(P.ACRESCIMOS,0) ACRESCIMOS, NVL(P.DESCONTOS,0) DESCONTOS, P.VALOR_PAGO VALOR_LIQUIDO,"
                       " P.VALOR_PAGO + NVL(P.DESCONTOS,0) - NVL(P.ACRESCIMOS,0) VALOR_BRUTO, 0 DESCONTO_DIARIO,"
                       " P.VALOR_COTACAO, P.OBSERVACAO, NVL(P.ESTORNO,0) ESTORNO, 'Pagar' ORIGEM_LANCAMENTO,"
                       " KODRU_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(:sequencial, :HOJE) VALOR_ABERTO,"
                       " KODRU_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(:sequencial, :HOJE) VALOR_LIQUIDADO,"
                       " P.DATA_CRIACAO FROM KODRU_FIN.PAGAMENTO_TITULO P WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial"
                       " /*FILTRO*/ ORDER BY 2, P.DATA_CRIACAO");
    DSQ_Baixa = Fonte(this, "DSQ_Baixa", Q_Baixa);
    Q_Baixa->AfterOpen = [this](TDataSet* d) { Q_BaixaAfterOpen(d); };

    // Descriptions of the cost object, commitment and history are joined for display. The cost
    // object and history are outer joins, so a line without them still appears, while the inner
    // join to the commitment means that a line is listed only with a commitment that exists.
    Q_Custo_Titulo_Pagar = NovaConsulta(
        this, "Q_Custo_Titulo_Pagar",
        "SELECT /*PRG #4044*/ C.ID_CUSTO_TITULO_PAGAR, C.SEQUENCIAL_TITULO_PAGAR, C.CODIGO_OBJETO_CUSTO, C.CODIGO_EMPENHO,"
        " C.VALOR, C.ORIGEM, C.OBSERVACAO, C.ID_HISTORICO, H.CODIGO_HISTORICO, H.DESCRICAO DESCRICAO_HISTORICO,"
        " DECODE(C.CODIGO_OBJETO_CUSTO, NULL, NULL, '(' || C.CODIGO_OBJETO_CUSTO || ') ' || O.DESCRICAO) DESCRICAO_OBJETO_CUSTO,"
        " '(' || C.CODIGO_EMPENHO || ') ' || E.DESCRICAO DESCRICAO_EMPENHO"
        " FROM KODRU_FIN.CUSTO_TITULO_PAGAR C JOIN KODRU_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO"
        " LEFT JOIN KODRU_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO"
        " LEFT JOIN KODRU_FIS.HISTORICO H ON H.ID_HISTORICO = C.ID_HISTORICO"
        " WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR ORDER BY C.CODIGO_OBJETO_CUSTO, C.ID_CUSTO_TITULO_PAGAR",
        true);
    // Writes just the table's own columns and none of the joined descriptions. ORIGEM is read by
    // the query but written by neither the insert nor the update. A null value becomes 0 on
    // insert, whereas the update stores VALOR as it stands.
    Upd_Custo_Titulo_Pagar = Atualizacao(
        this, "Upd_Custo_Titulo_Pagar", Q_Custo_Titulo_Pagar,
        "INSERT /*PRG #4044*/ INTO KODRU_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR,"
        " CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, OBSERVACAO, ID_HISTORICO) VALUES (:ID_CUSTO_TITULO_PAGAR,"
        " :SEQUENCIAL_TITULO_PAGAR, :CODIGO_OBJETO_CUSTO, :CODIGO_EMPENHO, NVL(:VALOR,0), :OBSERVACAO, :ID_HISTORICO)",
        "UPDATE /*PRG #4044*/ KODRU_FIN.CUSTO_TITULO_PAGAR SET SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR,"
        " CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO = :CODIGO_EMPENHO, VALOR = :VALOR,"
        " OBSERVACAO = :OBSERVACAO, ID_HISTORICO = :ID_HISTORICO WHERE ID_CUSTO_TITULO_PAGAR = :OLD_ID_CUSTO_TITULO_PAGAR",
        "DELETE /*PRG #4044*/ FROM KODRU_FIN.CUSTO_TITULO_PAGAR WHERE ID_CUSTO_TITULO_PAGAR = :OLD_ID_CUSTO_TITULO_PAGAR");
    DS_Custo_Titulo_Pagar = Fonte(this, "DS_Custo_Titulo_Pagar", Q_Custo_Titulo_Pagar);
    // The insert handler proposes key and remaining value, the post handler checks permissions,
    // accounts and due date, and the delete handler protects lines that come from an invoice.
    Q_Custo_Titulo_Pagar->AfterInsert = [this](TDataSet* d) { Q_Custo_Titulo_PagarAfterInsert(d); };
    Q_Custo_Titulo_Pagar->BeforePost = [this](TDataSet* d) { Q_Custo_Titulo_PagarBeforePost(d); };
    Q_Custo_Titulo_Pagar->BeforeDelete = [this](TDataSet* d) { Q_Custo_Titulo_PagarBeforeDelete(d); };
    Q_Custo_Titulo_Pagar->AfterOpen = [](TDataSet* d) { d->FieldByName("VALOR")->DisplayFormat = "##,###,##0.00"; };

    // A title of 1000 with lines of 300 and 200 gives 500 distributed and 500 left. MAX picks the
    // single title value that the join repeats on each line. With no cost line the join yields no
    // row at all, so readers test IsEmpty and take the whole title value. The value is the stored
    // one, not one still being edited.
    Q_Total_Custo = NovaConsulta(this, "Q_Total_Custo",
                             "SELECT SUM(C.VALOR) VALOR_DISTRIBUIDO, MAX(T.VALOR) - SUM(C.VALOR) A_DISTRIBUIR"
                             " FROM KODRU_FIN.CUSTO_TITULO_PAGAR C, KODRU_FIN.TITULO_PAGAR T"
                             " WHERE T.SEQUENCIAL_TITULO_PAGAR = C.SEQUENCIAL_TITULO_PAGAR AND T.SEQUENCIAL_TITULO_PAGAR = :CHAVE"
                             " GROUP BY T.SEQUENCIAL_TITULO_PAGAR");
    DS_Total_Custo = Fonte(this, "DS_Total_Custo", Q_Total_Custo);
    Q_Total_Custo->AfterOpen = [this](TDataSet* d) { Q_Total_CustoAfterOpen(d); };
    Q_Conversao = NovaConsulta(this, "Q_Conversao",
                           "SELECT SEQUENCIAL_CONVERSAO FROM KODRU_FIN.ITEM_CONVERSAO_PAGAR WHERE SEQUENCIAL_TITULO_DESTINO = :CHAVE");

    // M.* supplies the editable row and the columns ending in _V give fallbacks: the supplier's
    // bank comes from the row, else from the supplier, else from the lowest bank code among the
    // entity's active accounts. The three VALOR_TOTAL_ columns are totals of the whole title
    // repeated on each row, so they can be read from whichever row is current. The digit line is
    // cut into four blocks of 12, from positions 1, 13, 25 and 37.
    Q_Titulo_Modalidade = NovaConsulta(
        this, "Q_Titulo_Modalidade",
        "SELECT /*PRG #4044*/ M.*, NVL(M.CODIGO_BANCO_FORNECEDOR, NVL(F.CODIGO_BANCO, (SELECT MIN(CC.CODIGO_BANCO) FROM"
        " KODRU_FIN.CONTA_CORRENTE_ENTIDADE CC WHERE CC.ID_ENTIDADE = F.ID_ENTIDADE AND CC.ATIVA = 1))) CODIGO_BANCO_FORNECEDOR_V,"
        " NVL(M.TIPO_PESSOA_FAVORECIDO, F.TIPO_PESSOA) TIPO_PESSOA_FAVORECIDO_V, BC.NOME BANCO_CREDITO,"
        " BM.NOME BANCO_MODALIDADE, BM.LEIAUTE_PAGFOR,"
        " SUBSTR(M.LINHA_DIGITAVEL_BOLETO,1,12) LINHA_DIGITAVEL_BLOCO1, SUBSTR(M.LINHA_DIGITAVEL_BOLETO,13,12) LINHA_DIGITAVEL_BLOCO2,"
        " SUBSTR(M.LINHA_DIGITAVEL_BOLETO,25,12) LINHA_DIGITAVEL_BLOCO3, SUBSTR(M.LINHA_DIGITAVEL_BOLETO,37,12) LINHA_DIGITAVEL_BLOCO4,"
        " PI.CODIGO CODIGO_PARAMETRO_PAG_INSS, SUBSTR(PI.DESCRICAO,1,250) DESCRICAO_PARAMETRO_PAG_INSS,"
        " (SELECT NVL(SUM(M2.VALOR),0) FROM KODRU_FIN.TITULO_PAGAR_MODALIDADE M2 WHERE M2.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR"
        "   AND EXISTS (SELECT 1 FROM KODRU_FIN.ITEM_PAGAMENTO_ELETRONICO I WHERE I.ID_TITULO_PAGAR_MODALIDADE = M2.ID_TITULO_PAGAR_MODALIDADE"
        "   AND I.RETORNO = 'O')) VALOR_TOTAL_LIQUIDADO,"
        " (SELECT NVL(SUM(M2.VALOR),0) FROM KODRU_FIN.TITULO_PAGAR_MODALIDADE M2 WHERE M2.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR"
        "   AND EXISTS (SELECT 1 FROM KODRU_FIN.ITEM_PAGAMENTO_ELETRONICO I WHERE I.ID_TITULO_PAGAR_MODALIDADE = M2.ID_TITULO_PAGAR_MODALIDADE"
        "   AND I.RETORNO = 'R')) VALOR_TOTAL_REJEITADO,"
        " (SELECT NVL(SUM(M2.VALOR),0) FROM KODRU_FIN.TITULO_PAGAR_MODALIDADE M2 WHERE M2.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR)"
        " VALOR_TOTAL_LANCADO"
        " FROM KODRU_FIN.TITULO_PAGAR_MODALIDADE M JOIN KODRU_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR"
        " JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"
        " LEFT JOIN KODRU_FIN.BANCO BC ON BC.CODIGO_BANCO = M.CODIGO_BANCO_FORNECEDOR"
        " LEFT JOIN KODRU_FIN.BANCO BM ON BM.CODIGO_BANCO = M.CODIGO_BANCO_MODALIDADE"
        " LEFT JOIN KODRU_RH.PARAMETRO_PAGAMENTO_INSS PI ON PI.ID_PARAMETRO_PAGAMENTO_INSS = M.ID_PARAMETRO_PAGAMENTO_INSS"
        " WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR",
        true);
    {
        // One list feeds both the insert and the update, so they cannot drift apart. A name added
        // here must be a column of the table and also a field of the query, because the parameters
        // are filled from fields of the same name. The key is kept out and written separately.
        static const char* const cols[] = {
            "SEQUENCIAL_TITULO_PAGAR", "VALOR", "MODALIDADE_PAGAMENTO", "RAZAO_SOCIAL_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO",
            "CNPJ_CPF_FAVORECIDO", "CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
            "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR", "TIPO_DOCUMENTO", "CAMPO_LIVRE", "FINALIDADE_DOC",
            "TIPO_CONTA", "INSTRUCAO", "CARTEIRA", "VALOR_DOCUMENTO", "FATOR_VENCIMENTO", "CODIGO_BANCO",
            "CODIGO_EMPRESA_LOCAL", "DIGITO_CODIGO_BARRA", "NOSSO_NUMERO", "CODIGO_BANCO_MODALIDADE", "CODIGO_COMPENSACAO",
            "ID_PARAMETRO_PAGAMENTO_INSS", "DESCRICAO_MODALIDADE", "NUMERO_REFERENCIA_TRIBUTO", "LINHA_DIGITAVEL_BOLETO",
            "CODIGO_INDICE", "CODIGO_BARRA_BOLETO", "VALOR_OUTRAS_ENTIDADES", "VALOR_RECEITA_BRUTA_ACUMULADA",
            "PAGAMENTO_FGTS", "ID_TIPO_CODBAR", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO", "TIPO_CHAVE",
            "CHAVE_PIX", "PIX_QRCODE", "FINALIDADE_TED", "HORA_CONSULTA_SALDO", "TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE",
            "NOME_CONTRIBUINTE", "CODIGO_DIVIDA_ATIVA", "INSCRICAO_ESTADUAL", "NUMERO_PARCELA_NOTIFICACAO", "EXERCICIO",
            "RENAVAM", "NOVO_RENAVAM", "UNIDADE_FEDERATIVA", "CODIGO_MUNICIPIO", "PLACA", "ID_FGTS",
            "NUMERO_LACRE_CONECT_SOCIAL", "DIGITO_LACRE_CONECT_SOCIAL", "CODIGO_FILIAL", "VALOR_HONORARIO", "MOEDA",
            "CODIGO_RASTREAMENTO", "RECONHECIMENTO_DIVIDA", "CODIGO_MOTIVO_ALEGACAO", "RAZAO_SOCIAL_PAGADOR",
            "TIPO_PESSOA_PAGADOR", "CNPJ_CPF_PAGADOR", "RAZAO_SOCIAL_SACADOR", "TIPO_PESSOA_SACADOR", "CNPJ_CPF_SACADOR",
            "INDICATIVO_FORMA_PAGAMENTO", "COMP_TIPO_SERVICO"};
        // For SEQUENCIAL_TITULO_PAGAR and VALOR, lista becomes ", SEQUENCIAL_TITULO_PAGAR, VALOR"
        // and valores the same names with colons. Both start with a comma because they follow the
        // key column, while sets starts without one because it follows SET directly.
        std::string lista, valores, sets;
        for (const char* c : cols) {
            lista += std::string(", ") + c;
            valores += std::string(", :") + c;
            sets += std::string(sets.empty() ? "" : ", ") + c + " = :" + c;
        }
        Upd_Titulo_Modalidade = Atualizacao(
            this, "Upd_Titulo_Modalidade", Q_Titulo_Modalidade,
            "INSERT /*PRG #4044*/ INTO KODRU_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE" + lista +
                ") VALUES (:ID_TITULO_PAGAR_MODALIDADE" + valores + ")",
            "UPDATE /*PRG #4044*/ KODRU_FIN.TITULO_PAGAR_MODALIDADE SET " + sets +
                " WHERE ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE",
            "DELETE /*PRG #4044*/ FROM KODRU_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE");
    }
    DS_Titulo_Modalidade = Fonte(this, "DS_Titulo_Modalidade", Q_Titulo_Modalidade);
    // Opening this dataset is more than a read: its AfterOpen works out the carteira value and may
    // put the title into edit.
    Q_Titulo_Modalidade->AfterOpen = [this](TDataSet* d) { Q_Titulo_ModalidadeAfterOpen(d); };
    Q_Titulo_Modalidade->AfterInsert = [this](TDataSet* d) { Q_Titulo_ModalidadeAfterInsert(d); };
    Q_Titulo_Modalidade->BeforePost = [this](TDataSet* d) { Q_Titulo_ModalidadeBeforePost(d); };
    // VALOR_TOTAL leaves out modalities whose electronic payment item came back as 'R', and
    // VALOR_MODALIDADE_BAIXADA adds those that have a payment row. Their difference is what is
    // assigned but not yet paid. Selecting from DUAL gives exactly one row, so the callers read it
    // without testing for an empty result.
    Q_Total_Modalidade = NovaConsulta(
        this, "Q_Total_Modalidade",
        "SELECT (SELECT NVL(SUM(M.VALOR),0) FROM KODRU_FIN.TITULO_PAGAR_MODALIDADE M WHERE M.SEQUENCIAL_TITULO_PAGAR = :CHAVE"
        " AND NOT EXISTS (SELECT 1 FROM KODRU_FIN.ITEM_PAGAMENTO_ELETRONICO I WHERE I.ID_TITULO_PAGAR_MODALIDADE ="
        " M.ID_TITULO_PAGAR_MODALIDADE AND I.RETORNO = 'R')) VALOR_TOTAL,"
        " (SELECT NVL(SUM(M.VALOR),0) FROM KODRU_FIN.TITULO_PAGAR_MODALIDADE M WHERE M.SEQUENCIAL_TITULO_PAGAR = :CHAVE"
        " AND EXISTS (SELECT 1 FROM KODRU_FIN.PAGAMENTO_TITULO P WHERE P.ID_TITULO_PAGAR_MODALIDADE ="
        " M.ID_TITULO_PAGAR_MODALIDADE)) VALOR_MODALIDADE_BAIXADA FROM DUAL");

    // OBSERVACAO_MOSTRAR is the first 250 characters, for the grid; OBSERVACAO keeps the full
    // text. The outer join to the logistics table exposes ID_OCORRENCIA_LOGISTICA, which
    // B_ExcluiOcorrenciaClick uses to refuse deleting a row that belongs to that screen.
    Q_HistoricoOcorrencia = NovaConsulta(
        this, "Q_HistoricoOcorrencia",
        "SELECT /*PRG #4044*/ H.ID_HISTORICO_OCORRENCIA, H.ID_OCORRENCIA_PAGAR, H.SEQUENCIAL_TITULO_PAGAR, H.DATA, H.USUARIO,"
        " H.COMPLEMENTO, H.OBSERVACAO, H.DATA_CRIACAO, H.SEQUENCIAL_NOTA_ENTRADA, H.ORIGEM, O.DESCRICAO DESCRICAO_OCORRENCIA,"
        " O.CAMPO_MODIFICACAO, O.ATUALIZA_TITULO, SUBSTR(H.OBSERVACAO,1,250) OBSERVACAO_MOSTRAR,"
        " L.ID_OCORRENCIA_LOGISTICA FROM KODRU_FIN.HISTORICO_OCORRENCIA H"
        " LEFT JOIN KODRU_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR"
        " LEFT JOIN KODRU_FIN.OCORRENCIA_LOGISTICA L ON L.ID_HISTORICO_OCORRENCIA = H.ID_HISTORICO_OCORRENCIA"
        " WHERE H.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR ORDER BY H.DATA_CRIACAO, H.SEQUENCIAL_TITULO_PAGAR",
        true);
    // The update leaves DATA_CRIACAO alone. That time orders the list, and the delete rule
    // compares it to find the latest occurrence, so an edit must not move it.
    Upd_HistoricoOcorrencia = Atualizacao(
        this, "Upd_HistoricoOcorrencia", Q_HistoricoOcorrencia,
        "INSERT /*PRG #4044*/ INTO KODRU_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, ID_OCORRENCIA_PAGAR,"
        " SEQUENCIAL_TITULO_PAGAR, DATA, USUARIO, COMPLEMENTO, OBSERVACAO, DATA_CRIACAO) VALUES (:ID_HISTORICO_OCORRENCIA,"
        " :ID_OCORRENCIA_PAGAR, :SEQUENCIAL_TITULO_PAGAR, :DATA, :USUARIO, :COMPLEMENTO, :OBSERVACAO, :DATA_CRIACAO)",
        "UPDATE /*PRG #4044*/ KODRU_FIN.HISTORICO_OCORRENCIA SET ID_OCORRENCIA_PAGAR = :ID_OCORRENCIA_PAGAR,"
        " SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR, DATA = :DATA, USUARIO = :USUARIO, COMPLEMENTO = :COMPLEMENTO,"
        " OBSERVACAO = :OBSERVACAO WHERE ID_HISTORICO_OCORRENCIA = :OLD_ID_HISTORICO_OCORRENCIA",
        "DELETE /*PRG #4044*/ FROM KODRU_FIN.HISTORICO_OCORRENCIA WHERE ID_HISTORICO_OCORRENCIA = :OLD_ID_HISTORICO_OCORRENCIA");
    DS_HistoricoOcorrencia = Fonte(this, "DS_HistoricoOcorrencia", Q_HistoricoOcorrencia);
    Q_HistoricoOcorrencia->AfterInsert = [this](TDataSet* d) { Q_HistoricoOcorrenciaAfterInsert(d); };
    Q_HistoricoOcorrencia->BeforePost = [this](TDataSet* d) { Q_HistoricoOcorrenciaBeforePost(d); };
    Q_HistoricoOcorrencia->BeforeDelete = [this](TDataSet* d) { Q_HistoricoOcorrenciaBeforeDelete(d); };

    // The two halves exclude each other. An invoice linked directly on the title appears only
    // while it has no rows in VENCIMENTOS_NOTA; once it has, it comes from the second half, with
    // the part paid by this title. Without the NOT EXISTS the same invoice could be listed twice.
    Q_NotaEntrada = NovaConsulta(
        this, "Q_NotaEntrada",
        "SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA, N.DATA_EMISSAO,"
        " N.SEQUENCIAL_CATEGORIA_ENTRADA || ' - ' || C.DESCRICAO DESC_CATEGORIA, N.VALOR_TOTAL, N.VALOR_TOTAL VALOR_PAGO,"
        " DECODE(T.ORIGEM,'A',T.VALOR,0) ADIANTAMENTO FROM KODRU_FIN.TITULO_PAGAR T"
        " JOIN KODRU_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA"
        " LEFT JOIN KODRU_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA"
        " WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.VENCIMENTOS_NOTA V"
        " WHERE V.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)"
        " UNION ALL SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA, N.DATA_EMISSAO,"
        " N.SEQUENCIAL_CATEGORIA_ENTRADA || ' - ' || C.DESCRICAO, N.VALOR_TOTAL, V.VALOR_PAGO, 0"
        " FROM KODRU_MAT.VENCIMENTOS_NOTA V JOIN KODRU_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = V.SEQUENCIAL_NOTA_ENTRADA"
        " LEFT JOIN KODRU_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA"
        " WHERE V.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR");
    DS_NotaEntrada = Fonte(this, "DS_NotaEntrada", Q_NotaEntrada);
    Q_ValorAtualizado = NovaConsulta(this, "Q_ValorAtualizado",
                                 "SELECT KODRU_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(:CHAVE, TRUNC(SYSDATE)) VALOR_ATUALIZADO FROM DUAL");
    // For origin 'T' the exchange value handed in is returned unchanged, so the title keeps the
    // rate it has; for other origins it is the index value on the date bound to :HOJE.
    // COTACAO_HOJE is the index value whatever the origin.
    Q_Cotacao = NovaConsulta(this, "Q_Cotacao",
                         "SELECT DECODE(:ORIGEM,'T',:VALOR,KODRU_FIN.VALOR_INDICE(:CODIGO_INDICE,:HOJE)) VALOR_CAMBIO,"
                         " KODRU_FIN.VALOR_INDICE(:CODIGO_INDICE,:HOJE) COTACAO_HOJE FROM DUAL");
    Q_TituloPagarAnexos = NovaConsulta(this, "Q_TituloPagarAnexos",
                                   "SELECT ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, DESCRICAO, NOME_ARQUIVO"
                                   " FROM KODRU_FIN.TITULO_PAGAR_ANEXOS WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR",
                                   true);
    // The file content, column ARQUIVO, is in neither the query nor these statements.
    // Q_TituloPagarAnexosAfterPost writes it on its own and AbreAnexo reads it on its own, so
    // listing attachments does not load the files.
    UPD_TituloPagarAnexos = Atualizacao(
        this, "UPD_TituloPagarAnexos", Q_TituloPagarAnexos,
        "INSERT INTO KODRU_FIN.TITULO_PAGAR_ANEXOS (ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, DESCRICAO, NOME_ARQUIVO)"
        " VALUES (:ID_TITULO_PAGAR_ANEXOS, :SEQUENCIAL_TITULO_PAGAR, :DESCRICAO, :NOME_ARQUIVO)",
        "UPDATE KODRU_FIN.TITULO_PAGAR_ANEXOS SET SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR, DESCRICAO = :DESCRICAO,"
        " NOME_ARQUIVO = :NOME_ARQUIVO WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS",
        "DELETE FROM KODRU_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS");
    DS_TituloPagarAnexos = Fonte(this, "DS_TituloPagarAnexos", Q_TituloPagarAnexos);
    Q_TituloPagarAnexos->AfterInsert = [this](TDataSet* d) { Q_TituloPagarAnexosAfterInsert(d); };
    Q_TituloPagarAnexos->BeforePost = [this](TDataSet* d) { Q_TituloPagarAnexosBeforePost(d); };
    Q_TituloPagarAnexos->AfterPost = [this](TDataSet* d) { Q_TituloPagarAnexosAfterPost(d); };
    Q_HistoricoCancelamento = NovaConsulta(this, "Q_HistoricoCancelamento",
                                       "SELECT DATA_CRIACAO, USUARIO, DATA, VALOR FROM KODRU_FIN.HISTORICO_CANCELAMENTO_LIQUIDA"
                                       " WHERE TIPO = 'P' AND ID_DOCUMENTO = :CHAVE ORDER BY DATA_CRIACAO DESC");
    // Creation gets id 1 and the approval ids are shifted by one, so an approval with id 1 sorts
    // as 2 and stays behind the creation line. Types outside the four listed letters read
    // 'Pendente'.
    Q_HistoricoAprovacao = NovaConsulta(
        this, "Q_HistoricoAprovacao",
        "SELECT * FROM (SELECT 1 ID, 'Criação' TIPO, T.USUARIO_CRIACAO USUARIO, T.DATA_CRIACAO DATA FROM KODRU_FIN.TITULO_PAGAR T"
        " WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE UNION ALL SELECT A.ID_TITULO_PAGAR_APROVACAO + 1, DECODE(A.TIPO,'V','Visto',"
        "'A','Aprovação','R','Redirecionada','N','Não Aprovado','Pendente'), A.USUARIO, A.DATA FROM KODRU_FIN.TITULO_PAGAR_APROVACAO A"
        " WHERE A.SEQUENCIAL_TITULO_PAGAR = :CHAVE) ORDER BY ID, DATA");
    // A null or zero company takes the highest number over all companies, otherwise that company's
    // own. A missing number counts as 1, and FormShow shows the approval tab only above 1.
    Q_Parametros = NovaConsulta(this, "Q_Parametros",
                            "SELECT MAX(NVL(QTDE_APROVACAO_FINANCEIRA,1)) QTDE_APROVACAO_FINANCEIRA FROM KODRU_FIN.PARAMETROS"
                            " WHERE CODIGO_EMPRESA = :EMPRESA OR NVL(:EMPRESA,0) = 0");
    Q_Aux = NovaConsulta(this, "Q_Aux", "SELECT DECODE(:TIPO,'J',MASCARA_CNPJ,'F',MASCARA_CPF) MASCARA FROM KODRU.CONFIG_KODRU");

    // A second connection, used by AbreAnexo to read a file with buffers sized for it, without
    // disturbing the main one. The login prompt is off because AbreAnexo copies the login
    // parameters from the main connection.
    DB_Anexos = NovoComponente<TDatabase>(this, nullptr, "DB_Anexos");
    DB_Anexos->SetDatabaseName("Data_Anexos");
    DB_Anexos->LoginPrompt = false;
    // Session settings belong to a single Oracle connection, so what the main connection has set
    // does not reach this one and has to be run again at each connect.
    DB_Anexos->AfterConnect = [this](TObject*) {
        HabilitaPapelAplicacao("Data_Anexos");
        std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
        q->DatabaseName = "Data_Anexos";
        q->ParamCheck = false;
        q->SQL.SetText("BEGIN KODRU.SET_NLS_PARAMETERS; END;");
        q->ExecSQL();
    };

    // ---- header
    TDataSource* ds = F_Titulo_Pagar ? F_Titulo_Pagar->DS_TituloPagar : nullptr;
    Panel_Cabecalho = NovoComponente<TPanel>(this, this, "Panel_Cabecalho");
    PageControl1 = NovoComponente<TPageControl>(this, this, "PageControl1");
    // The tabs appear in the order of these calls, so moving a line moves its tab on the screen.
    auto aba = [&](const char* nome, const char* legenda) {
        auto* t = NovoComponente<TTabSheet>(this, PageControl1, nome);
        t->SetPageControl(PageControl1);
        t->SetCaption(legenda);
        return t;
    };
    TabDocumento = aba("TabDocumento", "Documento");
    TabDistribuicao = aba("TabDistribuicao", "Distribuição Financeira");
    TabFavorecido = aba("TabFavorecido", "Favorecido");
    TabModalidade = aba("TabModalidade", "Modalidade Pagamento");
    TabHistoricoPagamento = aba("TabHistoricoPagamento", "Histórico Pagamento");
    TabOcorrencias = aba("TabOcorrencias", "Ocorrências");
    TabAnexos = aba("TabAnexos", "Anexos");
    TabNotaEntrada = aba("TabNotaEntrada", "Nota Entrada");
    TabHistoricoCancelamentoPagFor = aba("TabHistoricoCancelamentoPagFor", "Histórico Cancelamento PagFor");
    TabConversao = aba("TabConversao", "Conversão");
    TabTitulosAdiantamento = aba("TabTitulosAdiantamento", "Títulos de Adiantamento");
    TabHistoricoCancelamento = aba("TabHistoricoCancelamento", "Hist. Cancelamento Baixa");
    TabHistoricoAprovacao = aba("TabHistoricoAprovacao", "Histórico Aprovação");
    PageControl1->OnChange = [this](TObject* s) { PageControl1Change(s); };

    // Without the list form ds is null and the control is built with no data behind it. The helper
    // binds to the title's data source, so it suits header fields only; child rows are shown
    // through grids.
    auto edit = [&](TWinControl* pai, const char* nome, const char* campo) {
        auto* e = NovoComponente<TDBEdit>(this, pai, nome);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        e->SetTabStop(true);
        return e;
    };
    auto data = [&](TWinControl* pai, const char* nome, const char* campo) {
        auto* e = NovoComponente<TDBDateEdit>(this, pai, nome);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        e->SetTabStop(true);
        return e;
    };
    auto botao = [&](TWinControl* pai, const char* nome, const char* legenda) {
        auto* b = NovoComponente<TButton>(this, pai, nome);
        b->SetCaption(legenda);
        return b;
    };
    auto busca = [&](TWinControl* pai, const char* nome) {
        auto* b = NovoComponente<TSpeedButton>(this, pai, nome);
        return b;
    };
    DBEdit20 = edit(Panel_Cabecalho, "DBEdit20", "CODIGO_EMPRESA");
    b_Empresa = busca(Panel_Cabecalho, "b_Empresa");
    DBEdit13 = edit(Panel_Cabecalho, "DBEdit13", "CODIGO_EMPRESA_LOCAL");
    B_Local = busca(Panel_Cabecalho, "B_Local");
    DBEdit15 = edit(Panel_Cabecalho, "DBEdit15", "CODIGO_ESPECIE");
    B_Especie = busca(Panel_Cabecalho, "B_Especie");
    DBEdit1 = edit(Panel_Cabecalho, "DBEdit1", "NUMERO_TITULO");
    DBEdit2 = edit(Panel_Cabecalho, "DBEdit2", "CODIGO_FORNECEDOR");
    b_Fornecedor = busca(Panel_Cabecalho, "b_Fornecedor");
    DBEdit_Contrato = edit(Panel_Cabecalho, "DBEdit_Contrato", "ID_CONTRATO");
    DBEdit_Documento = edit(Panel_Cabecalho, "DBEdit_Documento", "DOCUMENTO");
    RG_Origem = NovoComponente<TDBRadioGroup>(this, Panel_Cabecalho, "RG_Origem");
    RG_Origem->SetCaption("Origem");
    RG_Origem->SetDataSource(ds);
    RG_Origem->SetDataField("ORIGEM");
    RG_Origem->OnClick = [this](TObject* s) { RG_OrigemClick(s); };
    // Remembers the choice before the user changes it. RG_OrigemClick puts it back when the user
    // declines to drop the linked invoices.
    RG_Origem->OnEnter = [this](TObject*) { oldOrigem = RG_Origem->ItemIndex(); };

    LabelEmissao = NovoComponente<TLabel>(this, TabDocumento, "LabelEmissao");
    LabelEmissao->SetCaption("Emissão");
    DBDateEdit1 = data(TabDocumento, "DBDateEdit1", "DATA_EMISSAO");
    NovoComponente<TLabel>(this, TabDocumento, "LabelVencimentoOriginal")->SetCaption("Vencimento Original");
    DBDateEdit2 = data(TabDocumento, "DBDateEdit2", "DATA_VENCIMENTO_ORIGINAL");
    DBDateEdit3 = data(TabDocumento, "DBDateEdit3", "DATA_VENCIMENTO");
    DBEdit7 = edit(TabDocumento, "DBEdit7", "VALOR");
    AdrockDBCalcEdit4 = edit(TabDocumento, "AdrockDBCalcEdit4", "DESCONTO");
    DBComboBox_TipoDesconto = NovoComponente<TDBComboBox>(this, TabDocumento, "DBComboBox_TipoDesconto");
    DBComboBox_TipoDesconto->Items()->Add("%");
    DBComboBox_TipoDesconto->Items()->Add("$");
    DBComboBox_TipoDesconto->SetDataSource(ds);
    DBComboBox_TipoDesconto->SetDataField("DESC_TIPO_DESCONTO");
    DBDateEdit4 = data(TabDocumento, "DBDateEdit4", "DATA_DESCONTO");
    DBEdit16 = edit(TabDocumento, "DBEdit16", "DESCONTO_DIARIO");
    NovoComponente<TLabel>(this, TabDocumento, "LabelDescontoDiario")->SetCaption("Desconto Diário");
    DBEdit_Despesas = edit(TabDocumento, "DBEdit_Despesas", "DESPESAS");
    DBEdit_NumeroBanco = edit(TabDocumento, "DBEdit_NumeroBanco", "NUMERO_TITULO_BANCO");
    DBEdit4 = edit(TabDocumento, "DBEdit4", "CODIGO_INDICE");
    b_indice = busca(TabDocumento, "b_indice");
    DBEdit8 = edit(TabDocumento, "DBEdit8", "MULTA");
    dbMultaPerc = edit(TabDocumento, "dbMultaPerc", "JUROS_MULTA");
    DBEdit9 = edit(TabDocumento, "DBEdit9", "MORA_DIARIA");
    dbMoraPerc = edit(TabDocumento, "dbMoraPerc", "JUROS_MORA");
    DBEdit12 = edit(TabDocumento, "DBEdit12", "VALOR_JUROS");
    NovoComponente<TLabel>(this, TabDocumento, "LabelBancoPortador")->SetCaption("Banco Portador");
    DBEdit10 = edit(TabDocumento, "DBEdit10", "CODIGO_BANCO");
    b_Banco = busca(TabDocumento, "b_Banco");
    DBEdit_TaxaBoleto = edit(TabDocumento, "DBEdit_TaxaBoleto", "TAXA_BOLETO");
    NovoComponente<TLabel>(this, TabDocumento, "LabelTaxaBoleto")->SetCaption("Taxa de Boleto");
    DBMemo1 = NovoComponente<TDBMemo>(this, TabDocumento, "DBMemo1");
    DBMemo1->SetDataSource(ds);
    DBMemo1->SetDataField("OBSERVACAO");
    DBMemo2 = NovoComponente<TDBMemo>(this, TabDocumento, "DBMemo2");
    DBMemo2->SetDataSource(ds);
    DBMemo2->SetDataField("OBSERVACAO_PAGFOR");
    DBMemo1->SetMaxLength(1024);
    DBMemo2->SetMaxLength(40);
    DBEdit_Favorecido = edit(TabFavorecido, "DBEdit_Favorecido", "CODIGO_FAVORECIDO");
    // Each field's caption names it; the labels made above get their field, the others are made here.
    {
        // Ties a label to the field it names. Titulo is left empty for labels created earlier,
        // since their caption is already set and the loop does not touch it.
        struct Rotulo {
            TWinControl* Pai;
            const char* Nome;
            const char* Titulo;
            TWinControl* Campo;
        };
        // Holds the control pointers by value, so it has to come after all the controls it lists
        // have been created.
        const Rotulo rotulos[] = {
            {Panel_Cabecalho, "LabelEmpresa", "Empresa", DBEdit20},
            {Panel_Cabecalho, "LabelLocal", "Local", DBEdit13},
            {Panel_Cabecalho, "LabelEspecie", "Espécie", DBEdit15},
            {Panel_Cabecalho, "LabelNumero", "Número", DBEdit1},
            {Panel_Cabecalho, "LabelFornecedor", "Fornecedor", DBEdit2},
            {TabDocumento, "LabelEmissao", "", DBDateEdit1},
            {TabDocumento, "LabelVencimentoOriginal", "", DBDateEdit2},
            {TabDocumento, "LabelVencimento", "Vencimento", DBDateEdit3},
            {TabDocumento, "LabelValor", "Valor", DBEdit7},
            {TabDocumento, "LabelDesconto", "Desconto", AdrockDBCalcEdit4},
            {TabDocumento, "LabelTipoDesconto", "Tipo Desconto", DBComboBox_TipoDesconto},
            {TabDocumento, "LabelDataDesconto", "Até", DBDateEdit4},
            {TabDocumento, "LabelDescontoDiario", "", DBEdit16},
            {TabDocumento, "LabelDespesas", "Despesas", DBEdit_Despesas},
            {TabDocumento, "LabelNumeroBanco", "Número Banco", DBEdit_NumeroBanco},
            {TabDocumento, "LabelMoeda", "Moeda", DBEdit4},
            {TabDocumento, "LabelMulta", "Multa", DBEdit8},
            {TabDocumento, "LabelMultaPerc", "% Multa", dbMultaPerc},
            {TabDocumento, "LabelMoraDiaria", "Mora Diária", DBEdit9},
            {TabDocumento, "LabelMoraPerc", "% Mora", dbMoraPerc},
            {TabDocumento, "LabelJuros", "Juros", DBEdit12},
            {TabDocumento, "LabelBancoPortador", "", DBEdit10},
            {TabDocumento, "LabelTaxaBoleto", "", DBEdit_TaxaBoleto},
            {TabDocumento, "LabelObservacao", "Observação", DBMemo1},
            {TabDocumento, "LabelObservacaoPagFor", "Observação Pagamento Eletrônico", DBMemo2},
            {TabFavorecido, "LabelFavorecido", "Favorecido", DBEdit_Favorecido},
        };
        for (const Rotulo& r : rotulos) {
            // The lookup goes by component name. A name that differs from the label created above
            // would not be found, and a second label with that table row's caption would be
            // created instead.
            auto* l = dynamic_cast<TLabel*>(FindComponent(r.Nome));
            if (!l) {
                l = NovoComponente<TLabel>(this, r.Pai, r.Nome);
                l->SetCaption(r.Titulo);
            }
            l->SetFocusControl(r.Campo);
        }
    }

    // These handlers also call each other and are called from FormShow, so they must work without
    // a real loss of focus. Several start by testing EmEdicao, as assigning to a field of a
    // dataset in browse state raises an error.
    DBEdit20->OnExit = [this](TObject* s) { DBEdit20Exit(s); };
    DBEdit13->OnExit = [this](TObject* s) { DBEdit13Exit(s); };
    DBEdit15->OnExit = [this](TObject* s) { DBEdit15Exit(s); };
    DBEdit1->OnExit = [this](TObject* s) { DBEdit1Exit(s); };
    DBEdit2->OnExit = [this](TObject* s) { DBEdit2Exit(s); };
    DBEdit7->OnExit = [this](TObject* s) { DBEdit7Exit(s); };
    DBComboBox_TipoDesconto->OnExit = [this](TObject* s) { DBComboBox_TipoDescontoExit(s); };
    DBDateEdit2->OnExit = [this](TObject* s) { DBDateEdit2Exit(s); };
    DBDateEdit3->OnExit = [this](TObject* s) { DBDateEdit3Exit(s); };
    DBEdit8->OnExit = [this](TObject* s) { DBEdit8Exit(s); };
    // Shares the handler of the fine on purpose: the comparison of the discount's limit date with
    // the due date sits there, and DBDateEdit3Exit ends in it as well.
    DBDateEdit4->OnExit = [this](TObject* s) { DBEdit8Exit(s); };
    dbMultaPerc->OnExit = [this](TObject* s) { dbMultaPercExit(s); };
    dbMoraPerc->OnExit = [this](TObject* s) { dbMoraPercExit(s); };
    DBEdit12->OnExit = [this](TObject* s) { DBEdit12Exit(s); };
    DBEdit9->OnExit = [this](TObject*) { Calcula_Valor_Liquido(); };
    AdrockDBCalcEdit4->OnExit = [this](TObject* s) { AdrockDBCalcEdit4Exit(s); };
    DBEdit16->OnExit = [this](TObject* s) { DBEdit16Exit(s); };
    DBEdit_TaxaBoleto->OnExit = [this](TObject*) {
        if (EmEdicao() && Principal()->FieldByName("TAXA_BOLETO")->AsFloat() != 0) Calcula_Valor_Liquido();
    };
    DBEdit_Favorecido->OnExit = [this](TObject* s) { DBEdit_FavorecidoExit(s); };

    // ---- tabs
    using Colunas = std::initializer_list<std::pair<const char*, const char*>>;
    // Builds a read-only grid; changes go through the buttons and helper forms, where the checks
    // are. With an empty column list the grid shows the fields of its dataset as they come.
    auto grade = [&](TWinControl* pai, const char* nome, TDataSource* fonte, Colunas colunas = {}) {
        auto* g = NovoComponente<TDBGrid>(this, pai, nome);
        g->SetDataSource(fonte);
        g->SetReadOnly(true);
        for (const auto& [campo, titulo] : colunas) {
            TColumn* c = g->Columns()->Add();
            c->SetFieldName(campo);
            c->Title()->SetCaption(titulo);
        }
        return g;
    };
    DBGridCusto = grade(TabDistribuicao, "DBGridCusto", DS_Custo_Titulo_Pagar);
    b_adiciona = botao(TabDistribuicao, "b_adiciona", "A&diciona");
    b_modifica = botao(TabDistribuicao, "b_modifica", "M&odifica");
    b_exclui = botao(TabDistribuicao, "b_exclui", "E&xclui");
    LabelADistribuir = NovoComponente<TLabel>(this, TabDistribuicao, "LabelADistribuir");
    b_adiciona->OnClick = [this](TObject* s) { b_adicionaClick(s); };
    b_modifica->OnClick = [this](TObject* s) { b_modificaClick(s); };
    b_exclui->OnClick = [this](TObject* s) { b_excluiClick(s); };
    // A double click does not pass through the button, so it also fires when the button is
    // disabled. That is why b_modificaClick tests b_modifica->Enabled() itself.
    DBGridCusto->OnDblClick = [this](TObject* s) { b_modificaClick(s); };
    // The modalities read-only, with the supplier's bank data beside each.
    DBGridModalidade = grade(TabModalidade, "DBGridModalidade", DS_Titulo_Modalidade,
                             {{"CODIGO_BANCO_MODALIDADE", "Banco"}, {"MODALIDADE_PAGAMENTO", "Modalidade"},
                              {"DESCRICAO_MODALIDADE", "Descrição"}, {"VALOR", "Valor"},
                              {"CODIGO_BANCO_FORNECEDOR", "Banco Fornecedor"}, {"CODIGO_AGENCIA_FORNECEDOR", "Agencia Fornecedor"},
                              {"DIGITO_AGENCIA_FORNECEDOR", "Dígito"}, {"CONTA_CORRENTE_FORNECEDOR", "CC Fornecedor"},
                              {"DIGITO_CONTA_FORNECEDOR", "Dígito"}});
    SpeedButton1 = botao(TabModalidade, "SpeedButton1", "Ad&iciona");
    SpeedButton2 = botao(TabModalidade, "SpeedButton2", "&Modifica");
    SpeedButton3 = botao(TabModalidade, "SpeedButton3", "Excl&ui");
    NovoComponente<TLabel>(this, TabModalidade, "LabelTituloValorCarteira")->SetCaption("Valor Carteira");
    LabelValorCarteira = NovoComponente<TLabel>(this, TabModalidade, "LabelValorCarteira");
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
    // one row per payment, invoice payment and reversal, under the names of the payment screens
    DBGridBaixa = grade(TabHistoricoPagamento, "DBGridBaixa", DSQ_Baixa,
                        {{"SITUACAO", "Situação"}, {"DATA", "Data"}, {"TIPO_BAIXA", "Tipo Baixa"}, {"USUARIO", "Usuário"},
                         {"BANCO", "Banco"}, {"AGENCIA", "Agência"}, {"CONTA", "Conta"}, {"CONCILIADO", "Conciliado"},
                         {"DOCUMENTO", "Documento"}, {"ACRESCIMOS", "Acréscimos"}, {"DESCONTOS", "Descontos"},
                         {"VALOR_LIQUIDO", "Valor Líquido"}, {"VALOR_BRUTO", "Valor Bruto"},
                         {"DESCONTO_DIARIO", "Desconto Diário"}, {"CIFRA", "Moeda"}, {"VALOR_COTACAO", "Cotação"},
                         {"OBSERVACAO", "Observação"}, {"ORIGEM_LANCAMENTO", "Origem Lançamento"}});
    b_imprimir = botao(TabHistoricoPagamento, "b_imprimir", "Im&prime");
    DBGridOcorrencia = grade(TabOcorrencias, "DBGridOcorrencia", DS_HistoricoOcorrencia,
                             {{"ID_HISTORICO_OCORRENCIA", "Id"}, {"DATA", "Data"}, {"USUARIO", "Usuário"},
                              {"ID_OCORRENCIA_PAGAR", "Ocorrência"}, {"DESCRICAO_OCORRENCIA", "Descrição"},
                              {"COMPLEMENTO", "Complemento"}, {"OBSERVACAO_MOSTRAR", "Observação"}});
    B_AdicionaOcorrencia = botao(TabOcorrencias, "B_AdicionaOcorrencia", "Adiciona");
    B_ExcluiOcorrencia = botao(TabOcorrencias, "B_ExcluiOcorrencia", "Exclui");
    B_AdicionaOcorrencia->OnClick = [this](TObject* s) { B_AdicionaOcorrenciaClick(s); };
    B_ExcluiOcorrencia->OnClick = [this](TObject* s) { B_ExcluiOcorrenciaClick(s); };
    // A click opens the observation window just from the observation column; clicks on other cells
    // merely move the row.
    DBGridOcorrencia->OnCellClick = [this](TColumn* c) {
        if (c && c->FieldName() == "OBSERVACAO_MOSTRAR") MostraObservacaoOcorrencia();
    };
    // Column order matters here: the ellipsis button is placed on index 1, which is NOME_ARQUIVO.
    // A column inserted before it would take the button over.
    DBGridAnexos = grade(TabAnexos, "DBGridAnexos", DS_TituloPagarAnexos, {{"DESCRICAO", "Descrição"}, {"NOME_ARQUIVO", "Arquivo"}});
    // the file's cell opens it
    DBGridAnexos->Columns()->Items(1)->SetButtonStyle(cbsEllipsis);
    DBGridAnexos->OnEditButtonClick = [this](TObject*) { AbreAnexo(); };
    B_AdicionaAnexo = botao(TabAnexos, "B_AdicionaAnexo", "&Adiciona");
    B_ModificaAnexo = botao(TabAnexos, "B_ModificaAnexo", "&Modifica");
    B_ExcluiAnexo = botao(TabAnexos, "B_ExcluiAnexo", "E&xclui");
    B_AbreAnexo = botao(TabAnexos, "B_AbreAnexo", "Abrir");
    B_AdicionaAnexo->OnClick = [this](TObject* s) { B_AdicionaAnexoClick(s); };
    B_ModificaAnexo->OnClick = [this](TObject* s) { B_ModificaAnexoClick(s); };
    B_ExcluiAnexo->OnClick = [this](TObject* s) { B_ExcluiAnexoClick(s); };
    B_AbreAnexo->OnClick = [this](TObject*) { AbreAnexo(); };
    // As with the cost grid, the handler has to check the button's state itself, since a double
    // click bypasses it.
    DBGridAnexos->OnDblClick = [this](TObject* s) { B_ModificaAnexoClick(s); };
    DBGridNotaEntrada = grade(TabNotaEntrada, "DBGridNotaEntrada", DS_NotaEntrada);

    MontaHistoricos();
    MontaPesquisas();
    MontaTabelaRateio();

    b_parcela = NovoBotaoBarra(this, ToolBar1, "b_parcela", "G&erar Parcelas", "Gera as parcelas do Título", 67, 26);
    b_parcela->OnClick = [this](TObject* s) { b_parcelaClick(s); };

    // The save's hook: every cached line, then the cost generation, inside the save's transaction.
    FormCreate(this);
}

// Releases the modality form first, then the helper forms this editor owns, and sets their global
// pointers to null so that later code does not reach freed objects.
TF_Titulo_Pagar_Detalhe::~TF_Titulo_Pagar_Detalhe() {
    Modalidade.reset();
    for (TComponent** g : {reinterpret_cast<TComponent**>(&F_Titulo_Pagar_Detalhe_Custo),
                           reinterpret_cast<TComponent**>(&F_Titulo_Pagar_Detalhe_Ocorrencia),
                           reinterpret_cast<TComponent**>(&F_Titulo_Pagar_Detalhe_Anexos),
                           reinterpret_cast<TComponent**>(&F_GerarParcelasContasPagar)}) {
        // A helper form owned by someone else is left alone, together with its pointer; a newer
        // editor may have replaced these globals with forms of its own.
        if (*g && (*g)->Owner() == this) {
            (*g)->Free();
            *g = nullptr;
        }
    }
    if (F_Titulo_Pagar_Detalhe == this) F_Titulo_Pagar_Detalhe = nullptr;
}

// Editor and list share one dataset, so an edit made here is the list's current record. MainTable
// is the fallback when there is no list form, and it may be null too.
TQuery* TF_Titulo_Pagar_Detalhe::Principal() const { return F_Titulo_Pagar ? F_Titulo_Pagar->Q_TituloPagar : MainTable; }

// False when there is no dataset. The exit handlers use it as their guard before writing to the
// record.
bool TF_Titulo_Pagar_Detalhe::EmEdicao() const {
    TQuery* q = Principal();
    return q && (q->State() == dsEdit || q->State() == dsInsert);
}

// Called at the end of the constructor, once the controls exist. It clears away helper forms left
// by an earlier editor, creates new ones owned by this one, fills the origin list and installs the
// save hook.
void TF_Titulo_Pagar_Detalhe::FormCreate(TObject* Sender) {
    TF_DetailGrid2::FormCreate(Sender);
    nao_gravou = false;
    for (TComponent** g : {reinterpret_cast<TComponent**>(&F_Titulo_Pagar_Detalhe_Custo),
                           reinterpret_cast<TComponent**>(&F_Titulo_Pagar_Detalhe_Ocorrencia),
                           reinterpret_cast<TComponent**>(&F_Titulo_Pagar_Detalhe_Anexos),
                           reinterpret_cast<TComponent**>(&F_GerarParcelasContasPagar)}) {
        if (*g) {
            // The global is set to null before the object is freed. If freeing throws, the
            // exception is swallowed and the pointer still does not refer to a half-destroyed
            // form.
            TComponent* antigo = *g;
            *g = nullptr;
            try {
                antigo->Free();
            } catch (...) {
            }
        }
    }
    F_Titulo_Pagar_Detalhe = this;
    // Owned by the editor, so they go with it.
    F_Titulo_Pagar_Detalhe_Custo = Create<TF_Titulo_Pagar_Detalhe_Custo>(this);
    F_Titulo_Pagar_Detalhe_Ocorrencia = Create<TF_Titulo_Pagar_Detalhe_Ocorrencia>(this);
    F_Titulo_Pagar_Detalhe_Anexos = Create<TF_Titulo_Pagar_Detalhe_Anexos>(this);
    F_GerarParcelasContasPagar = Create<TF_GerarParcelasContasPagar>(this);
    // The modality form is made through the factory, so this code depends only on its interface.
    // Without a factory the add, modify and delete buttons of that tab open nothing.
    if (FabricaModalidade) Modalidade = FabricaModalidade(this);
    RG_Origem->Items()->Clear();
    RG_Origem->Values()->Clear();
    bool academico = VarToStr(ValorConfiguracao("utiliza_academico")) == "1";
    // The bound is the length of both arrays. Index 5, the academic origin, is left out when the
    // setting is off, so the list has 7 entries instead of 8 and those after it move up one place.
    // Values and captions are added together to keep their positions equal.
    for (int i = 0; i < 8; ++i) {
        if (i == 5 && !academico) continue;
        RG_Origem->Items()->Add(kOrigensNomes[i]);
        RG_Origem->Values()->Add(kOrigens[i]);
    }
    RG_Origem->SetItemEnabled(2, AdiantamentoFornecedorDetalhe);
    // Runs as part of saving. A deletion returns at once, as there are no lines to write then.
    OnCommit = [this](bool Excluindo) {
        if (Excluindo) return;
        // Only datasets that are open and have pending rows are applied. This comes before the
        // cost generation, so that the generation finds the lines already written.
        for (TQuery* q : {Q_Custo_Titulo_Pagar, Q_Titulo_Modalidade, Q_HistoricoOcorrencia, Q_TituloPagarAnexos})
            if (q->Active() && q->UpdatesPending()) q->ApplyUpdates();
        if (gerar_custo_pendente) {
            // The flag is lowered before the call, so an attempt that throws does not leave a
            // request behind for the next save.
            gerar_custo_pendente = false;
            GeraCustoTituloPagar();
        }
    };
}

// Decides which origins can be chosen for the current title. It reads UltimoEstado, so
// AplicaEstadoControles must have run first; FormShow calls them in that order.
void TF_Titulo_Pagar_Detalhe::ItensOrigem() {
    TQuery* q = Principal();
    if (!q || !q->Active()) return;
    std::string o = q->FieldByName("ORIGEM")->AsString();
    size_t n = static_cast<size_t>(RG_Origem->Items()->Count());
    std::vector<bool> habilitado(n, true);
    // Counted from the end because the academic entry may be absent: with 8 entries conversion is
    // 6 and payroll 7, with 7 entries they are 5 and 6. Positions up to 4 are not affected, so
    // fixed indexes serve there.
    size_t conversao = n - 2, folha = n - 1;
    // A title that came from a conversion keeps its origin, whatever the general state of the
    // controls allows.
    RG_Origem->SetEnabled(o != "O" && UltimoEstado.Origem);
    // Conversion cannot be picked by hand, and payroll cannot while the title is being edited or
    // inserted; both stay in the list so that existing titles can display them.
    habilitado[conversao] = false;
    if (q->State() == dsInsert || q->State() == dsEdit) habilitado[folha] = false;
    habilitado[2] = AdiantamentoFornecedorDetalhe;
    // Manual titles edited from the list on screen may only become other expenses.
    if (F_Titulo_Pagar && F_Titulo_Pagar->Visible() && (o == "D" || o == "P"))
        for (size_t i = 0; i < n && i < 7; ++i) habilitado[i] = i == 3;
    // Applied in one pass at the end, after the later rules have overridden the earlier ones, so
    // the control is given one final value for an item.
    for (size_t i = 0; i < n; ++i) RG_Origem->SetItemEnabled(static_cast<int>(i), habilitado[i]);
}

// Loads the title that is current in the shared dataset, which must be open. The steps depend on
// each other: payments are opened before the control state is worked out, because their presence
// is one of its inputs, and the state is worked out before the origin items, which read it.
void TF_Titulo_Pagar_Detalhe::FormShow(TObject* Sender) {
    TQuery* q = Principal();
    MainTable = q;
    // Drops the amounts that automatic recalculation recorded for the title shown before;
    // otherwise they could hide a real change in this one.
    seguidos_.clear();
    const Variant chave = q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value();
    std::string origem = q->FieldByName("ORIGEM")->AsString();
    TabNotaEntrada->SetCaption(origem == "A" ? "Compensação" : "Nota Entrada");
    aprovacao = false;
    sql_baixa = Q_Baixa->SQL.Text();
    // Billing by movement calls the emission date the movement date.
    LabelEmissao->SetCaption(VarToStr(ValorConfiguracao("CALCULO_FATURAMENTO")) == "METODO_C" ? "Movimento" : "Emissão");
    FirstTabField = DBEdit15;
    // The first enabled control of the three gets the focus, tried in the order origin, charge
    // location, company; if none is enabled, the title type set above stays.
    for (TWinControl* c : {static_cast<TWinControl*>(RG_Origem), static_cast<TWinControl*>(DBEdit13), static_cast<TWinControl*>(DBEdit20)})
        if (c->Enabled()) {
            FirstTabField = c;
            break;
        }
    TF_DetailGrid2::FormShow(Sender);
    // An empty or non-numeric setting reads as 0, which means the chart of accounts is not
    // unified.
    plano_contas_unificado = static_cast<int>(StrToIntDef(VarToStr(ValorConfiguracao("plano_contas_unificado")), 0));
    PageControl1->SetActivePage(TabDocumento);
    MostraTabelaRateio();
    Q_Baixa->Close();
    Q_Baixa->SQL.SetText(sql_baixa);
    Q_Baixa->ParamByName("sequencial")->SetValue(chave);
    // The server's date with the time cut off, so the open and paid amounts do not depend on the
    // clock of the workstation.
    Q_Baixa->ParamByName("HOJE")->SetValue(Variant(DateOf(DataHoraServidor())));
    Q_Baixa->Open();
    b_imprimir->SetEnabled(!Q_Baixa->IsEmpty());
    ReabreCustos();
    // Has side effects through AfterOpen: it closes and reopens Q_Baixa, and it may put the title
    // into edit to update VALOR_CARTEIRA.
    ReabreModalidades();
    Reabre(Q_HistoricoOcorrencia, "SEQUENCIAL_TITULO_PAGAR", chave);
    Reabre(Q_TituloPagarAnexos, "SEQUENCIAL_TITULO_PAGAR", chave);
    Reabre(Q_Parametros, "EMPRESA", q->FieldByName("CODIGO_EMPRESA")->Value());
    Reabre(Q_HistoricoAprovacao, "CHAVE", chave);
    // The approval history is worth a tab only where more than one financial approval is
    // configured.
    TabHistoricoAprovacao->SetTabVisible(Q_Parametros->Fields[0]->AsFloat() > 1);
    Reabre(Q_NotaEntrada, "SEQUENCIAL_TITULO_PAGAR", chave);
    Reabre(Q_Conversao, "CHAVE", chave);
    ReabreHistoricos();
    // A title without an origin is treated as an invoice title, but only while it can be written;
    // in browse state the field is left empty.
    if (EmEdicao() && origem.empty()) q->FieldByName("ORIGEM")->SetValue(Variant("M"));
    // A title not stored yet (made from an invoice) has no cheque request.
    Variant pedidoCheque = ValorSql("SELECT PEDIDO_CHEQUE FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :K", {{"K", chave}});
    if (!pedidoCheque.IsNullOrEmpty() && pedidoCheque.AsInteger() == 1)
        MessageDlg("ATENÇÃO: Já foi efetuado um pedido de cheque para este título !", mtInformation, {mbOK});
    gerou_parcela = 0;
    // Applies when the editor is opened from an invoice that is adding a title. NotaEntradaAtual
    // may be unset or return nothing, and both cases skip the block.
    if (NotaEntradaAtual) {
        if (auto nota = NotaEntradaAtual(); nota && (nota->Flag == "Adiciona" || nota->Flag == "AdicionaImpostoRetido")) {
            // The due dates are emptied when the invoice supplied none, so that the user has to
            // type one; DBDateEdit3Exit insists on it.
            if (nota->Flag == "Adiciona" && nota->InsereDataVencimentoTitulo.empty() && EmEdicao()) {
                q->FieldByName("DATA_VENCIMENTO_ORIGINAL")->Clear();
                q->FieldByName("DATA_VENCIMENTO")->Clear();
            }
            // Company and location were filled by code, not typed, so their exit handlers are
            // called by hand to check the permission and fetch the names.
            DBEdit20Exit(DBEdit20);
            DBEdit13Exit(DBEdit13);
            Foca(DBDateEdit2);
        }
    }
    // DefineLocalCobranca follows because it sets the charge location's enabled state by its own
    // rule, which has to have the last word over the general state.
    AplicaEstadoControles();
    DefineLocalCobranca();
    ItensOrigem();
    RG_OrigemChange(q->FieldByName("ORIGEM")->AsString());
    MostraCotacaoDia();
    AtualizaFechamentoCambio();
    Reabre(Q_HistoricoCancelamento, "CHAVE", chave);
    TabHistoricoCancelamento->SetTabVisible(!Q_HistoricoCancelamento->IsEmpty());
}

void TF_Titulo_Pagar_Detalhe::AtivaDesativaControle() { AplicaEstadoControles(); }

// Gathers the facts about title, user and settings, lets EstadoControles decide, and applies the
// answer to the controls. The decision itself takes no controls, so a new rule belongs there and
// only its display here. The result is kept in UltimoEstado for ItensOrigem.
void TF_Titulo_Pagar_Detalhe::AplicaEstadoControles() {
    TQuery* q = Principal();
    TEntradaControles e;
    // Any state other than insert or edit counts as consultation.
    e.Modo = q->State() == dsInsert ? TModoTitulo::Insercao : q->State() == dsEdit ? TModoTitulo::Edicao : TModoTitulo::Consulta;
    e.AtivaOuDesativa = AtivaOuDesativa;
    e.NotaEntradaFechada = v_nota_entrada_fechado;
    e.Origem = q->FieldByName("ORIGEM")->AsString();
    e.SituacaoAprovacao = q->FieldByName("SITUACAO_APROVACAO")->AsString();
    e.TemTributacaoEntrada = !q->FieldByName("SEQUENCIAL_TRIBUTACAO_ENTRADA")->IsNull();
    e.AprovacaoPagamento = Config1("APROVACAO_PAGAMENTO");
    e.ReplicacaoDados = Config1("utiliza_replicacao_dados");
    if (F_Titulo_Pagar) {
        TQuery* b = F_Titulo_Pagar->Q_BloqueiaAlteracaoTitulo;
        // Changes are permitted when the blocking query is closed, has no row, or returns
        // something other than 0 in its first field; only an explicit 0 forbids them.
        e.AlteraTituloPagar = !b->Active() || b->IsEmpty() || b->Fields[0]->AsInteger() != 0;
    }
    Variant alt = ValorSql("SELECT ALTERAR_DISTRIBUICAO FROM KODRU_RH.FUNCIONARIO WHERE UPPER(USERNAME) = :U",
                         {{"U", Variant(AnsiUpperCase(Trim(UsuarioAtual())))}});
    // Three outcomes are kept apart: -1 for a user without an employee row or with a null
    // permission, otherwise the stored number. Turning null into 0 would make "not configured"
    // look like "refused".
    e.AlterarDistribuicaoUsuario = alt.IsNullOrEmpty() ? -1 : static_cast<int>(alt.AsInteger());
    // Depends on Q_Baixa being open for this title, which is why FormShow opens it earlier.
    e.TemPagamentos = Q_Baixa->Active() && !Q_Baixa->IsEmpty();
    e.HabilitarDataEmissao = F_Titulo_Pagar && F_Titulo_Pagar->habilitarDataEmissao(q);
    // True when some transaction of the title also has invoice receipts, a payment type of TIPO
    // 'CD', and a liquidation in the title's currency for the customer code that equals the
    // title's supplier code. The inner joins require all of these at once, and the grouping counts
    // a title transaction once however many rows the joins produce.
    e.LiquidadoContraRecebiveis =
        ValorSql("SELECT COUNT(*) FROM (SELECT TTP.ID_TRANSACAO_TITULO_PAGAR FROM KODRU_FIN.TRANSACAO_TITULO_PAGAR TTP"
                 " JOIN KODRU_FIN.TRANSACAO_RECEBER_PAGAR TRP ON TRP.ID_TRANSACAO = TTP.ID_TRANSACAO"
                 " JOIN KODRU_FIN.RECEBIMENTO_FATURA RF ON RF.ID_TRANSACAO = TTP.ID_TRANSACAO"
                 " JOIN KODRU_FIN.TRANSACAO_TIPO_BAIXA TTB ON TTB.ID_TRANSACAO = TTP.ID_TRANSACAO"
                 " JOIN KODRU_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = TTB.CODIGO_TIPO_BAIXA AND TB.TIPO = 'CD'"
                 " JOIN KODRU_FIN.TRANSACAO_LIQUIDACAO TL ON TL.ID_TRANSACAO = TTP.ID_TRANSACAO"
                 " JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = TL.CODIGO_CLIENTE AND C.CODIGO_CLIENTE = :FORNECEDOR"
                 " JOIN KODRU_FIN.INDICE I ON I.CODIGO_INDICE = TL.CODIGO_INDICE AND I.CODIGO_INDICE = :INDICE"
                 " WHERE TTP.SEQUENCIAL_TITULO_PAGAR = :TITULO GROUP BY TTP.ID_TRANSACAO_TITULO_PAGAR)",
                 {{"FORNECEDOR", q->FieldByName("CODIGO_FORNECEDOR")->Value()},
                  {"INDICE", q->FieldByName("CODIGO_INDICE")->Value()},
                  {"TITULO", q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value()}})
            .AsInteger() > 0;
    const TEstadoControles c = EstadoControles(e);
    UltimoEstado = c;
    // Copied to a member, so that other methods can ask for it without running the queries again.
    altera_distribuicao = c.AlteraDistribuicao;
    // Changes state and colour together: a field that cannot be typed into takes the grey of the
    // form.
    auto liga = [](TControl* x, bool v) {
        x->SetEnabled(v);
        x->SetColor(v ? clWindow : clBtnFace);
    };
    liga(DBEdit20, c.Empresa);
    DBEdit20->SetReadOnly(c.EmpresaSomenteLeitura);
    b_Empresa->SetEnabled(c.Empresa);
    liga(DBEdit13, c.Local);
    B_Local->SetEnabled(c.Local);
    liga(DBEdit15, c.Especie);
    B_Especie->SetEnabled(c.Especie);
    liga(DBEdit1, c.Numero);
    liga(DBDateEdit1, c.DataEmissao);
    liga(DBDateEdit2, c.VencimentoOriginal);
    liga(DBDateEdit3, c.Vencimento);
    liga(DBEdit4, c.Moeda);
    b_indice->SetEnabled(c.Moeda);
    liga(DBEdit7, c.Valor);
    liga(DBEdit2, c.Fornecedor);
    b_Fornecedor->SetEnabled(c.Fornecedor);
    liga(AdrockDBCalcEdit4, c.Desconto);
    DBComboBox_TipoDesconto->SetEnabled(c.TipoDesconto);
    liga(DBDateEdit4, c.DataDesconto);
    // Fine, interest, daily discount, expenses, bank number and bank open and close together under
    // the one flag Juros.
    for (TControl* x : {static_cast<TControl*>(DBEdit8), static_cast<TControl*>(dbMultaPerc), static_cast<TControl*>(DBEdit9),
                        static_cast<TControl*>(dbMoraPerc), static_cast<TControl*>(DBEdit12), static_cast<TControl*>(DBEdit16),
                        static_cast<TControl*>(DBEdit_Despesas), static_cast<TControl*>(DBEdit_NumeroBanco),
                        static_cast<TControl*>(DBEdit10)})
        liga(x, c.Juros);
    b_Banco->SetEnabled(c.Juros);
    liga(DBEdit_TaxaBoleto, c.TaxaBoleto);
    // The memos are made read-only instead of disabled, so a long text can still be scrolled and
    // copied.
    DBMemo1->SetReadOnly(!c.ObservacaoEditavel);
    DBMemo2->SetReadOnly(!c.ObservacaoPagForEditavel);
    b_adiciona->SetEnabled(c.DistribuicaoAdiciona);
    b_modifica->SetEnabled(c.DistribuicaoModifica);
    b_exclui->SetEnabled(c.DistribuicaoExclui);
    // Can only switch the button off: a button already disabled stays so even if the new state
    // would allow it. B_NovoClick is what turns it on again.
    b_parcela->SetEnabled(b_parcela->Enabled() && c.Parcela);
    SpeedButton2->SetEnabled(c.ModalidadeModifica);
    SpeedButton3->SetEnabled(c.ModalidadeExclui);
    B_AdicionaOcorrencia->SetEnabled(c.OcorrenciaAdiciona);
    B_ExcluiOcorrencia->SetEnabled(c.OcorrenciaExclui);
    DBGridAnexos->SetEnabled(c.Anexos);
    RG_Origem->SetEnabled(c.Origem);
    // Button and menu item are hidden and disabled, and the shortcut is removed, so that the
    // keyboard does not reach the command either. Nothing in this method brings them back.
    if (!c.NovoTitulo) {
        B_Novo->SetVisible(false);
        B_Novo->SetEnabled(false);
        Novo1->SetVisible(false);
        Novo1->SetEnabled(false);
        Novo1->SetShortCut(0);
    }
    TabNotaEntrada->SetTabVisible(c.AbaNotaEntrada);
    PanelOrdemVenda->SetVisible(c.PainelOrdemVenda);
}

// A question is due when the dataset caches its updates, updating has not been switched off, and
// there is either a posted but unsaved row or an open edit that the user made himself.
bool TF_Titulo_Pagar_Detalhe::PerguntaAoFechar() const {
    return MainTable && !NO_Update && MainTable->CachedUpdates && (MainTable->UpdatesPending() || AlteradoPeloUsuario());
}

// Tells the user's changes from those made by recalculation. If opening the modalities moved
// VALOR_CARTEIRA from 100 to 80, seguidos_ holds the text "80"; while the field still reads "80"
// it does not count, but any other differing value does.
bool TF_Titulo_Pagar_Detalhe::AlteradoPeloUsuario() const {
    if (!DadosAlterados(MainTable)) return false;
    // For a new title the comparison with old values says nothing, so a change reported by
    // DadosAlterados is enough.
    if (MainTable->State() != dsEdit) return true;
    for (TField* f : MainTable->Fields) {
        // Calculated and lookup fields are passed over, as they are not stored.
        if (f->FieldKind != fkData) continue;
        // Values are compared as text, the same form in which seguidos_ records them, so both
        // tests use one notion of equality.
        const std::string v = VarToStr(f->Value());
        if (v == VarToStr(f->OldValue())) continue;
        auto s = seguidos_.find(f->FieldName);
        if (s == seguidos_.end() || s->second != v) return true;
    }
    return false;
}

// Closing can be stopped in three places: a save that fails, a cancelled question, and the minimum
// due date check. In each, Action becomes caNone and the method returns before the controls are
// reset.
void TF_Titulo_Pagar_Detalhe::FormClose(TObject* Sender, TCloseAction& Action) {
    TQuery* q = Principal();
    if (PerguntaAoFechar()) {
        switch (MessageDlg("Dados alterados. Deseja gravar o registro?", mtConfirmation, mbYesNoCancel)) {
            case mrYes:
                try {
                    // The exception is caught so that the window can be kept open; it is then
                    // given to the application's handler, which displays it. An Abort raised after
                    // a message was already shown causes no second one.
                    Grava();
                } catch (...) {
                    Action = caNone;
                    Application->HandleException(this);
                    return;
                }
                break;
            case mrNo:
                // Discards the changes and records it in nao_gravou, so that other code can tell a
                // closed editor from a saved one.
                Cancela();
                nao_gravou = true;
                break;
            default:
                Action = caNone;
                return;
        }
    }
    // After instalments were generated the list is searched again by title number, so that the new
    // titles show up beside the one that was edited.
    if (AtivaOuDesativa && gerou_parcela == 1 && F_Titulo_Pagar) {
        F_Titulo_Pagar->Word_Search->SetText(numero);
        F_Titulo_Pagar->AbreTitulos(0, 0, true, false, false, 0);
    }
    // Checked even when no question was asked, as the title may have been saved earlier in this
    // session of the editor.
    if (AtivaOuDesativa && q && q->Active() && !VerificaPrazoMinimo()) {
        Action = caNone;
        return;
    }
    RestauraLegendasResumo();
    (void)Sender;
    tela_aprovacao_titulo_chamou.clear();
    // The form object can be shown again for another title, so the controls that
    // AplicaEstadoControles may have locked are opened here.
    for (TControl* x : {static_cast<TControl*>(DBEdit20), static_cast<TControl*>(DBEdit13), static_cast<TControl*>(DBEdit15),
                        static_cast<TControl*>(DBEdit1), static_cast<TControl*>(DBEdit2), static_cast<TControl*>(DBEdit7),
                        static_cast<TControl*>(DBDateEdit2), static_cast<TControl*>(DBDateEdit3),
                        static_cast<TControl*>(DBEdit4), static_cast<TControl*>(RG_Origem)})
        x->SetEnabled(true);
    // An edit state may remain although nothing was asked, for instance after an automatic
    // recalculation. It is cancelled, so the shared dataset goes back to the list in browse state.
    if (q && (q->State() == dsEdit || q->State() == dsInsert)) q->Cancel();
}

// ---------------------------------------------------------------- save

void TF_Titulo_Pagar_Detalhe::Grava() {
    // Takes the dataset anew, because the list form may have appeared or changed since MainTable
    // was last set.
    TQuery* q = Principal();
    MainTable = q;
    // Comes before the required-field checks, so that they read the record as this step leaves it.
    ExecutaOnExit();
    if (q->FieldByName("NUMERO_TITULO")->AsString().empty()) {
        MessageDlg("Numero do Titulo Precisa Ser Preenchido !", mtError, {mbOK});
        Abort();
    }
    // DBEdit15Exit clears the type when the user may not use it, so an empty type is reported as
    // not permitted and not simply as missing.
    if (q->FieldByName("CODIGO_ESPECIE")->AsString().empty()) {
        MessageDlg("Espécie de Título não permitida para o usuário! Por favor, verifique!", mtError, {mbOK});
        Abort();
    }
    // The save is given a record in edit state even when the user changed nothing in the header,
    // since child rows may still be waiting to be written by OnCommit.
    if (q->State() != dsEdit && q->State() != dsInsert) q->Edit();
    // The lambda lowers a cost request left over from an earlier attempt just before Altera runs;
    // OnCommit acts on that flag later.
    vs::core::editor::Grava(q, OnCommit, [this] {
        gerar_custo_pendente = false;
        Altera();
    });
}

// Close is reached only if Grava returns normally. A refused or failed save leaves by exception
// and the form stays open with its data.
void TF_Titulo_Pagar_Detalhe::B_GravaClick(TObject*) {
    Grava();
    Close();
}

// Stores one dataset outside the full save, then returns it to edit. The cost buttons use it to
// get the title's value into the database before the cost form opens. CommitUpdates follows
// ApplyUpdates to empty the cache, otherwise the same rows would be written again.
void TF_Titulo_Pagar_Detalhe::Gravar(TQuery* DataSet) {
    try {
        if (DataSet->State() == dsEdit || DataSet->State() == dsInsert) DataSet->Post();
        DataSet->ApplyUpdates();
        DataSet->CommitUpdates();
        if (gerar_custo_pendente) {
            gerar_custo_pendente = false;
            GeraCustoTituloPagar();
        }
        DataSet->Edit();
    } catch (...) {
        // After a failure the record is put back into edit, so that the user can correct it, and
        // the error goes on to the caller.
        if (DataSet->State() == dsBrowse) DataSet->Edit();
        throw;
    }
}

// Moves on to a new title only if the cost distribution of the present one is complete.
// Verifica_Rateio has already shown the reason when it returns false.
void TF_Titulo_Pagar_Detalhe::B_NovoClick(TObject* Sender) {
    if (!Verifica_Rateio()) return;
    TQuery* q = Principal();
    if (q->State() != dsEdit && q->State() != dsInsert) q->Edit();
    TF_DetailGrid2::B_NovoClick(Sender);
    // Needed because AplicaEstadoControles can only switch this button off.
    b_parcela->SetEnabled(true);
}

// ---------------------------------------------------------------- values

double TF_Titulo_Pagar_Detalhe::ValorLiquidoTitulo() {
    // Copies the record into a plain structure and leaves the arithmetic to the free function of
    // the same name, so the calculation does not depend on a dataset. It reads the fields as they
    // are being edited, not as stored.
    TQuery* q = Principal();
    auto F = [q](const char* n) { return q->FieldByName(n); };
    TDadosLiquido t;
    t.Liquidado = !F("DATA_BAIXA")->IsNull();
    t.Valor = F("VALOR")->AsFloat();
    t.Abatimento = F("ABATIMENTO")->AsFloat();
    t.Multa = F("MULTA")->AsFloat();
    t.MoraDiaria = F("MORA_DIARIA")->AsFloat();
    t.ValorJuros = F("VALOR_JUROS")->AsFloat();
    t.Desconto = F("DESCONTO")->AsFloat();
    t.DescontoDiario = F("DESCONTO_DIARIO")->AsFloat();
    t.TaxaBoleto = F("TAXA_BOLETO")->AsFloat();
    t.TipoDesconto = F("DESC_TIPO_DESCONTO")->AsString();
    // A null date is passed as 0, which stands for "no date" in this structure.
    t.VencimentoOriginal = F("DATA_VENCIMENTO_ORIGINAL")->IsNull() ? 0 : F("DATA_VENCIMENTO_ORIGINAL")->AsFloat();
    t.DataDesconto = F("DATA_DESCONTO")->IsNull() ? 0 : F("DATA_DESCONTO")->AsFloat();
    // The namespace is required: inside the class the bare name would find this very method and
    // not the function.
    return vs::payables::ValorLiquidoTitulo(t, Now());
}

// Refreshes two figures from different sources: VALOR_ATUALIZADO comes from the database function
// for the title's key, VALOR_LIQUIDO from the fields on screen. Outside edit state the query is
// reopened but the record is not touched.
void TF_Titulo_Pagar_Detalhe::Calcula_Valor_Liquido() {
    TQuery* q = Principal();
    Reabre(Q_ValorAtualizado, "CHAVE", q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
    if (!EmEdicao()) return;
    q->FieldByName("VALOR_ATUALIZADO")->SetValue(Q_ValorAtualizado->Fields[0]->Value());
    q->FieldByName("VALOR_LIQUIDO")->SetValue(Variant(ValorLiquidoTitulo()));
}

// Adds the gross payments that are not tied to a modality. It borrows Q_Baixa and leaves it open
// with the filter in place, so the caller has to restore the full list afterwards, as
// Q_Titulo_ModalidadeAfterOpen does.
double TF_Titulo_Pagar_Detalhe::TotalPagoSemModalidade() {
    Q_Baixa->Close();
    // Starts from the unfiltered text, since the mark is gone after the first replacement. Before
    // FormShow has stored that text, the query's own is used.
    Q_Baixa->SQL.SetText(sql_baixa.empty() ? Q_Baixa->SQL.Text() : sql_baixa);
    SubstituiTextoSQL(*Q_Baixa, "/*FILTRO*/", "AND P.ID_TITULO_PAGAR_MODALIDADE IS NULL");
    Q_Baixa->ParamByName("sequencial")->SetValue(Principal()->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
    Q_Baixa->ParamByName("HOJE")->SetValue(Variant(DateOf(DataHoraServidor())));
    Q_Baixa->Open();
    double total = 0;
    for (Q_Baixa->First(); !Q_Baixa->Eof(); Q_Baixa->Next()) {
        double v = Q_Baixa->FieldByName("VALOR_BRUTO")->AsFloat();
        // A reversal is subtracted: payments of 100 and 50 followed by a reversal of 50 give 100.
        total += Q_Baixa->FieldByName("ESTORNO")->AsInteger() != 0 ? -v : v;
    }
    return total;
}

// The index value on the server's date. Without one the factor is 1, so a multiplication leaves
// the amount unchanged instead of turning it into zero.
double TF_Titulo_Pagar_Detalhe::ValorIndiceDia(double Indice) {
    Variant v = ValorSql("SELECT KODRU_FIN.VALOR_INDICE(:INDICE, :DATA) FROM DUAL",
                       {{"INDICE", Variant(Indice)}, {"DATA", Variant(DateOf(DataHoraServidor()))}});
    return v.IsNullOrEmpty() ? 1 : v.AsFloat();
}

void TF_Titulo_Pagar_Detalhe::Q_BaixaAfterOpen(TDataSet* d) {
    // FindField returns null for a column the query does not have, which lets the list name more
    // columns than a given text of the query selects.
    for (const char* c : {"ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO", "VALOR_BRUTO", "DESCONTO_DIARIO", "VALOR_ABERTO",
                          "VALOR_COTACAO", "VALOR_LIQUIDADO"})
        if (TField* f = d->FindField(c)) f->DisplayFormat = "##,###,##0.00";
}

// ---------------------------------------------------------------- header exits

void TF_Titulo_Pagar_Detalhe::VerificaEmpresaPermitida(double Empresa) {
    // Throws an exception with its own text, so the caller's error handling displays it; Recusa,
    // by contrast, shows the message itself and aborts silently. Either way the exit handler goes
    // no further.
    if (ValorSql("SELECT COUNT(*) FROM KODRU.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = :E", {{"E", Variant(Empresa)}}).AsInteger() == 0)
        throw Exception("Empresa não permitida!");
}

// For origin 'M' the charge location can be prescribed for the combination of company and database
// user. If a row exists, the location is filled in and locked; if not, the user may choose. Other
// origins are left as they are.
void TF_Titulo_Pagar_Detalhe::DefineLocalCobranca() {
    TQuery* q = Principal();
    if (q->FieldByName("ORIGEM")->AsString() != "M") return;
    std::unique_ptr<TQuery, TComponentFree> l(Create<TQuery>(nullptr));
    l->DatabaseName = "Data_Base";
    l->SQL.SetText(
        "SELECT P.CODIGO_EMPRESA_LOCAL, E.RAZAO_SOCIAL FROM KODRU_FIN.PARAMETRO_LOCAL_COBRANCA P, KODRU_FIS.EMPRESA E"
        " WHERE E.CODIGO_EMPRESA = P.CODIGO_EMPRESA_LOCAL AND P.CODIGO_EMPRESA = :E AND UPPER(P.USUARIO) = UPPER(USER)");
    l->ParamByName("E")->SetValue(q->FieldByName("CODIGO_EMPRESA")->Value());
    l->Open();
    bool fixo = !l->IsEmpty();
    // An existing location survives an edit: a title with location 5 keeps 5, while a new title,
    // or one whose location is null or 0, receives the prescribed one.
    if (fixo && EmEdicao() &&
        (q->State() == dsInsert || q->FieldByName("CODIGO_EMPRESA_LOCAL")->AsFloat() == 0)) {
        q->FieldByName("CODIGO_EMPRESA_LOCAL")->SetValue(l->Fields[0]->Value());
        q->FieldByName("RAZAO_SOCIAL_LOCAL")->SetValue(l->Fields[1]->Value());
    }
    // The lock follows the existence of the row, not whether the value was written just now, so an
    // older title with a different location cannot be changed by hand either.
    DBEdit13->SetEnabled(!fixo);
    DBEdit13->SetColor(fixo ? clMenu : clWindow);
    B_Local->SetEnabled(!fixo);
}

// The permission comes first and throws before anything depending on the company is filled. The
// charge location is worked out again because its rule is looked up by company.
void TF_Titulo_Pagar_Detalhe::DBEdit20Exit(TObject*) {
    TQuery* q = Principal();
    if (DBEdit20->Text().empty() || !EmEdicao()) return;
    double e = q->FieldByName("CODIGO_EMPRESA")->AsFloat();
    VerificaEmpresaPermitida(e);
    DefineLocalCobranca();
    q->FieldByName("RAZAO_SOCIAL_EMPRESA")->SetValue(BuscaValor("KODRU_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", Variant(e)));
}

void TF_Titulo_Pagar_Detalhe::DBEdit13Exit(TObject*) {
    TQuery* q = Principal();
    if (DBEdit13->Text().empty() || !EmEdicao()) return;
    double e = q->FieldByName("CODIGO_EMPRESA_LOCAL")->AsFloat();
    VerificaEmpresaPermitida(e);
    q->FieldByName("RAZAO_SOCIAL_LOCAL")->SetValue(BuscaValor("KODRU_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", Variant(e)));
}

// Accepts a title type only if it is linked to the user, whose name is compared in capitals.
// Otherwise code and description are both cleared, so that the record does not keep a description
// without its code, and the exit is aborted.
void TF_Titulo_Pagar_Detalhe::DBEdit15Exit(TObject*) {
    TQuery* q = Principal();
    if (!EmEdicao()) return;
    Variant d = ValorSql(
        "SELECT E.DESCRICAO FROM KODRU_FIN.ESPECIE_TITULO E WHERE E.CODIGO_ESPECIE = :C AND EXISTS (SELECT 1 FROM"
        " KODRU_FIN.ESPECIE_TITULO_USUARIO U WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND UPPER(U.USUARIO) = :U)",
        {{"C", q->FieldByName("CODIGO_ESPECIE")->Value()}, {"U", Variant(AnsiUpperCase(TiraEspacos(UsuarioAtual())))}});
    if (q->FieldByName("CODIGO_ESPECIE")->AsString().empty() || d.IsNullOrEmpty()) {
        MessageDlg("Espécie de título não permitida para o usuário! Por favor, verifique!", mtInformation, {mbOK});
        q->FieldByName("CODIGO_ESPECIE")->Clear();
        q->FieldByName("DESCRICAO_ESPECIE_TITULO")->Clear();
        Abort();
    }
    q->FieldByName("DESCRICAO_ESPECIE_TITULO")->SetValue(d);
}

void TF_Titulo_Pagar_Detalhe::DBEdit1Exit(TObject*) {
    TQuery* q = Principal();
    if (!EmEdicao()) return;
    std::string n = q->FieldByName("NUMERO_TITULO")->AsString(), limpo = LimpaNumeroTitulo(n);
    // Writes only when cleaning changed something; an unconditional assignment would mark an
    // untouched record as modified and bring up the question on closing.
    if (limpo != n) q->FieldByName("NUMERO_TITULO")->SetValue(Variant(limpo));
}

// Fetches the supplier's data and refuses one that may not be used. An unknown code just empties
// the name, without a message.
void TF_Titulo_Pagar_Detalhe::DBEdit2Exit(TObject*) {
    TQuery* q = Principal();
    if (DBEdit2->Text().empty() || !EmEdicao()) return;
    // The filter lets status 'B' through on purpose: a blocked supplier must be found here to get
    // its own message further down, instead of looking unknown.
    auto f = BuscaRegistro("KODRU_MAT.FORNECEDOR", "RAZAO_SOCIAL, CGC, SITUACAO, TIPO_PESSOA, ID_ENTIDADE", "CODIGO_FORNECEDOR",
                           "SITUACAO IN ('A','B')", q->FieldByName("CODIGO_FORNECEDOR")->Value());
    if (!f) {
        q->FieldByName("RAZAO_SOCIAL_FORNECEDOR")->Clear();
        return;
    }
    q->FieldByName("RAZAO_SOCIAL_FORNECEDOR")->SetValue(Variant(f->ParamByName("RAZAO_SOCIAL")->AsString()));
    q->FieldByName("CGC_FORNECEDOR")->SetValue(Variant(f->ParamByName("CGC")->AsString()));
    q->FieldByName("TIPO_PESSOA_FORNECEDOR")->SetValue(Variant(f->ParamByName("TIPO_PESSOA")->AsString()));
    std::string ent = f->ParamByName("ID_ENTIDADE")->AsString();
    // The entity is checked only when the supplier has one; 0 from EntidadeAtiva means inactive.
    if (!ent.empty() && EntidadeAtiva(StrToFloat(ent)) == 0)
        Recusa("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", mtError);
    if (f->ParamByName("SITUACAO")->AsString() == "B") {
        Application->MessageBox("Não é possível realizar esta operação com um fornecedor bloqueado", "Fornecedor bloqueado",
                                MB_OK | MB_ICONWARNING);
        Foca(DBEdit2);
        Abort();
    }
}

// A new value affects everything derived from it: the cost lines, then the fine and daily interest
// given as percentages. The currency figures after that are set only for a title being inserted.
void TF_Titulo_Pagar_Detalhe::DBEdit7Exit(TObject*) {
    TQuery* q = Principal();
    GeraCustoTituloPagar();
    dbMultaPercExit(dbMultaPerc);
    dbMoraPercExit(dbMoraPerc);
    if (q->State() != dsInsert) return;
    Q_Cotacao->Close();
    // For origin 'T' the rate already in the record is handed in and comes back unchanged. The
    // date bound to HOJE is the title's emission date, whereas ValorIndiceDia below uses the
    // server's present date.
    Q_Cotacao->ParamByName("ORIGEM")->SetValue(Variant(q->FieldByName("ORIGEM")->AsString()));
    Q_Cotacao->ParamByName("VALOR")->SetValue(q->FieldByName("VALOR_CAMBIO")->Value());
    Q_Cotacao->ParamByName("HOJE")->SetValue(q->FieldByName("DATA_EMISSAO")->Value());
    Q_Cotacao->ParamByName("CODIGO_INDICE")->SetValue(q->FieldByName("CODIGO_INDICE")->Value());
    Q_Cotacao->Open();
    for (TField* c : Q_Cotacao->Fields) c->DisplayFormat = ",0.00";
    double f = ValorIndiceDia(q->FieldByName("CODIGO_INDICE")->AsFloat());
    double v = q->FieldByName("VALOR")->AsFloat();
    bool nacional = q->FieldByName("CODIGO_INDICE")->AsFloat() == 1;
    // Index code 1 is treated as the national currency. With another index, a value of 100 and a
    // rate of 5, VALOR_TOTAL and VALOR_ABERTO are 100 and VALOR_TITULO and VALOR_ATUALIZADO are
    // 500. With code 1 and a rate of 1 all four are 100.
    q->FieldByName("VALOR_TOTAL")->SetValue(Variant(nacional ? v * f : v));
    q->FieldByName("VALOR_TITULO")->SetValue(Variant(nacional ? v : v * f));
    q->FieldByName("VALOR_ATUALIZADO")->SetValue(Variant(v * f));
    q->FieldByName("VALOR_ABERTO")->SetValue(Variant(v));
    q->FieldByName("VALOR_CAMBIO")->SetValue(Q_Cotacao->FieldByName("VALOR_CAMBIO")->Value());
    q->FieldByName("COTACAO_HOJE")->SetValue(Q_Cotacao->FieldByName("COTACAO_HOJE")->Value());
}

// Proposes the original due date as the due date, but only into an empty field, so a date that was
// already postponed is not overwritten.
void TF_Titulo_Pagar_Detalhe::DBDateEdit2Exit(TObject*) {
    TQuery* q = Principal();
    if (EmEdicao() && q->FieldByName("DATA_VENCIMENTO")->IsNull() && !q->FieldByName("DATA_VENCIMENTO_ORIGINAL")->IsNull())
        q->FieldByName("DATA_VENCIMENTO")->SetValue(q->FieldByName("DATA_VENCIMENTO_ORIGINAL")->Value());
}

// The due date is mandatory while editing. Once it is present, the shared check runs, because
// moving it earlier can leave the discount's limit date behind it.
void TF_Titulo_Pagar_Detalhe::DBDateEdit3Exit(TObject*) {
    TQuery* q = Principal();
    if (!EmEdicao()) return;
    if (q->FieldByName("DATA_VENCIMENTO")->IsNull()) {
        MessageDlg("Atenção! Informe a data de vencimento! ", mtInformation, {mbOK});
        Foca(DBDateEdit3);
        Abort();
    }
    DBEdit8Exit(DBDateEdit3);
}

// Serves the exits of the fine, the discount's limit date and the due date. With a due date of 10
// March a limit of 12 March is cleared and the focus goes to that field; a limit equal to the due
// date is accepted.
void TF_Titulo_Pagar_Detalhe::DBEdit8Exit(TObject*) {
    TQuery* q = Principal();
    if (!q->FieldByName("DATA_DESCONTO")->IsNull() && !q->FieldByName("DATA_VENCIMENTO")->IsNull() &&
        q->FieldByName("DATA_VENCIMENTO")->AsFloat() < q->FieldByName("DATA_DESCONTO")->AsFloat()) {
        MessageDlg("ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do Título!",
                   mtInformation, {mbOK});
        if (EmEdicao()) q->FieldByName("DATA_DESCONTO")->Clear();
        Foca(DBDateEdit4);
    }
    Calcula_Valor_Liquido();
}

// The percentage determines the amount: 2 percent of 500 sets a fine of 10. With no percentage the
// amount typed in MULTA stays, so both ways of entering it work.
void TF_Titulo_Pagar_Detalhe::dbMultaPercExit(TObject*) {
    TQuery* q = Principal();
    if (EmEdicao() && q->FieldByName("JUROS_MULTA")->AsFloat() > 0)
        q->FieldByName("MULTA")->SetValue(Variant(q->FieldByName("JUROS_MULTA")->AsFloat() * q->FieldByName("VALOR")->AsFloat() / 100));
    Calcula_Valor_Liquido();
}

// The percentage is per day: 0.1 percent of 1000 sets 1 per day. Daily interest and a fixed
// interest amount exclude each other, and here the daily one wins and the fixed one becomes 0.
void TF_Titulo_Pagar_Detalhe::dbMoraPercExit(TObject*) {
    TQuery* q = Principal();
    if (EmEdicao()) {
        if (q->FieldByName("JUROS_MORA")->AsFloat() > 0)
            q->FieldByName("MORA_DIARIA")->SetValue(
                Variant(q->FieldByName("JUROS_MORA")->AsFloat() * q->FieldByName("VALOR")->AsFloat() / 100));
        if (q->FieldByName("MORA_DIARIA")->AsFloat() != 0 && q->FieldByName("VALOR_JUROS")->AsFloat() != 0)
            q->FieldByName("VALOR_JUROS")->SetValue(Variant(0.0));
    }
    Calcula_Valor_Liquido();
}

// The counterpart of dbMoraPercExit: an interest amount typed here removes the daily interest.
void TF_Titulo_Pagar_Detalhe::DBEdit12Exit(TObject*) {
    TQuery* q = Principal();
    if (EmEdicao() && q->FieldByName("VALOR_JUROS")->AsFloat() != 0 && q->FieldByName("MORA_DIARIA")->AsFloat() != 0) {
        q->FieldByName("MORA_DIARIA")->SetValue(Variant(0.0));
        // The percentage must go too. Left in place, it would make dbMoraPercExit compute the
        // daily interest again on its next call, for instance from DBEdit7Exit, and that would
        // wipe the amount just typed.
        q->FieldByName("JUROS_MORA")->SetValue(Variant(0.0));
    }
    Calcula_Valor_Liquido();
}

// Type and limit date are open only with a discount. Setting one removes the daily discount, and
// removing it clears the limit date, which would have nothing to limit.
void TF_Titulo_Pagar_Detalhe::AdrockDBCalcEdit4Exit(TObject*) {
    TQuery* q = Principal();
    if (EmEdicao()) {
        bool com = q->FieldByName("DESCONTO")->AsFloat() != 0;
        DBDateEdit4->SetEnabled(com);
        DBComboBox_TipoDesconto->SetEnabled(com);
        if (com) {
            if (q->FieldByName("DESCONTO_DIARIO")->AsFloat() != 0) q->FieldByName("DESCONTO_DIARIO")->SetValue(Variant(0.0));
        } else {
            q->FieldByName("DATA_DESCONTO")->Clear();
        }
    }
    Calcula_Valor_Liquido();
}

// A fixed discount and a daily discount exclude each other: the discount set, its limit date
// follows; none, the daily discount is next.
void TF_Titulo_Pagar_Detalhe::DBComboBox_TipoDescontoExit(TObject*) {
    if (!EmEdicao()) return;
    TQuery* q = Principal();
    if (q->FieldByName("DESCONTO")->AsFloat() != 0) {
        DBDateEdit4->SetEnabled(true);
        // Sends the user to the field that applies next: the limit date when there is a discount,
        // the daily discount when there is none.
        Foca(DBDateEdit4);
        if (q->FieldByName("DESCONTO_DIARIO")->AsFloat() != 0) q->FieldByName("DESCONTO_DIARIO")->SetValue(Variant(0.0));
    } else {
        q->FieldByName("DATA_DESCONTO")->Clear();
        DBDateEdit4->SetEnabled(false);
        Foca(DBEdit16);
    }
    Calcula_Valor_Liquido();
}

// The reverse direction of the same exclusion: a daily discount entered last removes the fixed one
// together with its limit date.
void TF_Titulo_Pagar_Detalhe::DBEdit16Exit(TObject*) {
    TQuery* q = Principal();
    if (EmEdicao() && q->FieldByName("DESCONTO_DIARIO")->AsFloat() > 0 && q->FieldByName("DESCONTO")->AsFloat() > 0) {
        q->FieldByName("DESCONTO")->SetValue(Variant(0.0));
        q->FieldByName("DATA_DESCONTO")->Clear();
    }
    Calcula_Valor_Liquido();
}

// Checks that the favoured party has an account registered under the title's supplier and copies
// its bank data into the record. A null or zero code means that no favoured party was given, and
// the record is left alone.
void TF_Titulo_Pagar_Detalhe::DBEdit_FavorecidoExit(TObject*) {
    TQuery* q = Principal();
    if (q->FieldByName("CODIGO_FAVORECIDO")->IsNull() || q->FieldByName("CODIGO_FAVORECIDO")->AsFloat() == 0) return;
    std::unique_ptr<TQuery, TComponentFree> f(Create<TQuery>(nullptr));
    f->DatabaseName = "Data_Base";
    // F is the supplier, whose entity owns the account, and FV the favoured party, to whom the
    // account points. The (+) makes the bank an outer join, so an account with an unknown bank
    // code still counts.
    f->SQL.SetText(
        "SELECT FV.RAZAO_SOCIAL, FV.CGC, C.CODIGO_BANCO, C.AGENCIA, C.DIGITO_AGENCIA, C.CONTA, C.DIGITO_CONTA, B.NOME,"
        " C.TIPO_PESSOA_FAVORECIDO FROM KODRU_MAT.FORNECEDOR FV, KODRU_MAT.FORNECEDOR F, KODRU_FIN.CONTA_CORRENTE_ENTIDADE C,"
        " KODRU_FIN.BANCO B WHERE FV.CODIGO_FORNECEDOR = :FV AND F.CODIGO_FORNECEDOR = :F AND C.ID_ENTIDADE = F.ID_ENTIDADE"
        " AND C.ID_ENTIDADE_FAVORECIDO = FV.ID_ENTIDADE AND B.CODIGO_BANCO (+) = C.CODIGO_BANCO");
    f->ParamByName("FV")->SetValue(q->FieldByName("CODIGO_FAVORECIDO")->Value());
    f->ParamByName("F")->SetValue(q->FieldByName("CODIGO_FORNECEDOR")->Value());
    f->Open();
    if (f->IsEmpty()) {
        // The display fields of the previous favoured party are emptied before the refusal, as
        // they would otherwise stand beside a code they do not belong to.
        for (const char* c : {"RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV", "CODIGO_AGENCIA_FAV", "CONTA_CORRENTE_FAV"})
            q->FieldByName(c)->Clear();
        Recusa("Favorecido inválido, ou não ativo no Sistema!", mtWarning);
    }
    // Reads by column position, so the order of the SELECT must be kept: 0 name, 1 tax number, 2
    // bank, 3 branch, 4 its digit, 5 account, 6 its digit, 7 bank name, 8 type of person.
    auto s = [&](int i) { return f->Fields[i]->AsString(); };
    q->FieldByName("RAZAO_FAVORECIDO")->SetValue(Variant(s(0)));
    q->FieldByName("CGC_FAVORECIDO")->SetValue(Variant(s(1)));
    // The fields ending in _FAV join two parts with a hyphen for display: branch 123 with digit 4
    // reads "123-4". Those ending in _CCE below receive the same parts separately.
    q->FieldByName("BANCO_FAV")->SetValue(Variant(s(2) + "-" + s(7)));
    q->FieldByName("CODIGO_AGENCIA_FAV")->SetValue(Variant(s(3) + "-" + s(4)));
    q->FieldByName("CONTA_CORRENTE_FAV")->SetValue(Variant(s(5) + "-" + s(6)));
    q->FieldByName("CODIGO_BANCO_FAVORECIDO_CCE")->SetValue(f->Fields[2]->Value());
    q->FieldByName("TIPO_PESSOA_FAVORECIDO_CCE")->SetValue(Variant(s(8)));
    q->FieldByName("AGENCIA_FAVORECIDO_CCE")->SetValue(Variant(s(3)));
    q->FieldByName("DIGITO_AGENCIA_CCE")->SetValue(Variant(s(4)));
    q->FieldByName("CONTA_FAVORECIDO_CCE")->SetValue(Variant(s(5)));
    q->FieldByName("DIGITO_CONTA_FAVORECIDO_CCE")->SetValue(Variant(s(6)));
}

// Translates the clicked position into its letter through Values, because positions shift when the
// academic entry is missing. Invoice tab, company field and charge location then follow the new
// origin.
void TF_Titulo_Pagar_Detalhe::RG_OrigemClick(TObject*) {
    TQuery* q = Principal();
    int i = RG_Origem->ItemIndex();
    if (i < 0) return;
    std::string o = RG_Origem->Values()->Strings(i);
    TabNotaEntrada->SetTabVisible(o == "M" || o == "T" || o == "A");
    RG_OrigemChange(o);
    DBEdit20->SetEnabled(!(o == "M" || o == "T" || o == "A"));
    DefineLocalCobranca();
    // Positions above 2 are the origins that have no invoices, so links the title still has must
    // go. The first three positions are the same with or without the academic entry.
    if (i > 2 && Q_NotaEntrada->Active() && !Q_NotaEntrada->IsEmpty()) {
        if (MessageDlg("As notas relacionadas ao título serão excluidas!\nConfirma a exclusão?", mtWarning, mbYesNo) == mrYes) {
            Variant chave = q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value();
            // Both links are removed, the one on the title and the rows of due dates. These
            // statements run at once and are not part of the record's cached edit, so cancelling
            // the edit does not undo them by itself.
            ExecutaSql("UPDATE KODRU_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = NULL WHERE SEQUENCIAL_TITULO_PAGAR = :K", {{"K", chave}});
            ExecutaSql("DELETE FROM KODRU_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = :K", {{"K", chave}});
            Reabre(Q_NotaEntrada, "SEQUENCIAL_TITULO_PAGAR", chave);
        } else {
            // oldOrigem was noted when the group received the focus, so the choice returns to what
            // it was before.
            RG_Origem->SetItemIndex(oldOrigem);
            Foca(RG_Origem);
        }
    }
}

// ---------------------------------------------------------------- page change

void TF_Titulo_Pagar_Detalhe::PageControl1Change(TObject*) {
    TTabSheet* p = PageControl1->ActivePage();
    if (p == TabModalidade) ReabreModalidades();
    else if (p == TabDistribuicao) {
        // Outside a save the generation is a transaction of its own.
        TDatabase* db = TDatabase::FindDatabase("Data_Base");
        // A transaction is begun only if none is open. Inside someone else's, committing or
        // rolling back here would end that work too early, so both are tied to this flag.
        bool propria = db && !db->InTransaction();
        if (propria) db->StartTransaction();
        try {
            GeraCustoTituloPagar();
            if (propria) db->Commit();
        } catch (Exception& e) {
            if (propria && db->InTransaction()) db->Rollback();
            ShowMessage(e.Message);
            ReabreCustos();
        }
    } else if (p == TabHistoricoPagamento) {
        TQuery* q = Principal();
        const Variant mn = ValorConfiguracao("MOEDA_NACIONAL");
        // True when the title's index differs from the national currency in the settings. A null
        // index or a missing setting gives false, since there is nothing to compare.
        AjustaPainelResumo(!q->FieldByName("CODIGO_INDICE")->IsNull() && !mn.IsNullOrEmpty() &&
                           q->FieldByName("CODIGO_INDICE")->AsFloat() != mn.AsFloat());
        // A title with nothing left open shows no rate for today. The FindField tests come first,
        // as the columns may be absent, and FieldByName raises an error for a missing one.
        if (q->FindField("VALOR_ABERTO") && q->FindField("COTACAO_HOJE") && q->FieldByName("VALOR_ABERTO")->AsFloat() == 0 &&
            EmEdicao())
            q->FieldByName("COTACAO_HOJE")->SetValue(Variant(0));
    } else if (p == TabAnexos) {
        B_AdicionaAnexo->SetEnabled(true);
        B_ModificaAnexo->SetEnabled(!Q_TituloPagarAnexos->IsEmpty());
        B_ExcluiAnexo->SetEnabled(!Q_TituloPagarAnexos->IsEmpty());
    }
}

// ---------------------------------------------------------------- costs

void TF_Titulo_Pagar_Detalhe::ReabreCustos() {
    // Lines and totals are opened together, so that the label with the remaining amount agrees
    // with the grid.
    Variant chave = Principal()->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value();
    Reabre(Q_Custo_Titulo_Pagar, "SEQUENCIAL_TITULO_PAGAR", chave);
    Reabre(Q_Total_Custo, "CHAVE", chave);
}

// Lets the database package build the cost lines of an invoice title. It returns without doing
// anything when the title has no invoice, when the starting date is not set or lies after the
// emission, when the title is not stored yet, or when the stored lines already match an unchanged
// value. It runs inside the caller's transaction.
void TF_Titulo_Pagar_Detalhe::GeraCustoTituloPagar() {
    TQuery* q = Principal();
    // A data-aware edit passes its text to the field when it loses the focus. Moving on first
    // ensures that VALOR below is the number on the screen.
    if (DBEdit7->Focused()) Foca(dbMultaPerc);
    if (q->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->IsNull()) return;
    bool semLinhas = !Q_Custo_Titulo_Pagar->Active() || Q_Custo_Titulo_Pagar->IsEmpty();
    Variant antigo = q->FieldByName("VALOR")->OldValue();
    // A new title, one without an old value, or one whose value differs from the old value counts
    // as changed.
    bool mudou = q->State() == dsInsert || antigo.IsNullOrEmpty() || antigo.AsFloat() != q->FieldByName("VALOR")->AsFloat();
    Variant inicio = ValorConfiguracao("Data_Sistema_Custo_NE");
    if (inicio.IsNullOrEmpty() || q->FieldByName("DATA_EMISSAO")->IsNull()) return;
    // Only whole days are compared: with a start of 45000, an emission of 45000.6 falls on the
    // same day and goes on, while 44999.9 ends here.
    if (std::floor(inicio.AsFloat()) > std::floor(q->FieldByName("DATA_EMISSAO")->AsFloat())) return;
    // The stored title must hold what the generation reads: a pending edit is applied first,
    // inside the caller's transaction.
    bool gravado = ValorSql("SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :K",
                          {{"K", q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value()}})
                       .AsInteger() > 0;
    if (!gravado) return;
    if (!semLinhas && !mudou) {
        // Posted and applied already: generate when the stored lines no longer match the value.
        Variant soma = ValorSql("SELECT SUM(VALOR) FROM KODRU_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :K",
                              {{"K", q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value()}});
        // RateioConfere judges the match, and Verifica_Rateio uses the same function, so both
        // agree on when a distribution is complete.
        if (!soma.IsNullOrEmpty() && RateioConfere(q->FieldByName("VALOR")->AsFloat(), soma.AsFloat())) return;
    }
    if (q->State() == dsEdit)
        ExecutaSql("UPDATE KODRU_FIN.TITULO_PAGAR SET VALOR = :VALOR WHERE SEQUENCIAL_TITULO_PAGAR = :K",
                {{"VALOR", q->FieldByName("VALOR")->Value()}, {"K", q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value()}});
    try {
        ExecutaSql("BEGIN KODRU_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(:SEQUENCIAL_NOTA_ENTRADA,"
                " :SEQUENCIAL_TITULO_PAGAR, :DATA_VENCIMENTO); END;",
                {{"SEQUENCIAL_NOTA_ENTRADA", q->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()},
                 {"SEQUENCIAL_TITULO_PAGAR", q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value()},
                 {"DATA_VENCIMENTO", q->FieldByName("DATA_VENCIMENTO")->Value()}});
    } catch (Exception& e) {
        // The caller's transaction is rolled back with the reason.
        throw Exception("Erro ao atualizar a Distribuição Financeira. (" + TraduzMensagemErro(e.Message) + ")");
    }
    // The package worked in the database, so the dataset on screen has to be read again to show
    // its lines.
    ReabreCustos();
}

// Uses the title's own number mask when there is one. An empty result means that there is no cost
// line, and then the whole title value is what remains to be distributed.
void TF_Titulo_Pagar_Detalhe::Q_Total_CustoAfterOpen(TDataSet* d) {
    std::string mascara = Principal()->FindField("MASCARA") ? Principal()->FieldByName("MASCARA")->AsString() : "";
    if (mascara.empty()) mascara = ",0.00";
    for (const char* c : {"VALOR_DISTRIBUIDO", "A_DISTRIBUIR"}) d->FieldByName(c)->DisplayFormat = mascara;
    double v = d->IsEmpty() ? Principal()->FieldByName("VALOR")->AsFloat() : d->FieldByName("A_DISTRIBUIR")->AsFloat();
    LabelADistribuir->SetCaption(FormatFloat(mascara, v));
}

// Acao is just the verb for the message. The first permission covers adding and changing as well
// as deleting, although its column speaks of deletion.
bool TF_Titulo_Pagar_Detalhe::PermissaoDistribuicao(const std::string& Acao) {
    std::string u = AnsiUpperCase(Trim(UsuarioAtual()));
    Variant p = ValorSql("SELECT PERMITE_EXCLUIR_DISTRIB_FIN FROM KODRU_RH.FUNCIONARIO WHERE UPPER(USERNAME) = :U", {{"U", Variant(u)}});
    // Here a missing employee or a null permission refuses, unlike the second test, where null
    // allows.
    if (p.IsNullOrEmpty() || p.AsInteger() == 0) {
        MessageDlg("Usuário não possui permissão para " + Acao + " a Distribuição Financeira !", mtInformation, {mbOK});
        return false;
    }
    if (!Config1("APROVACAO_PAGAMENTO")) return true;
    std::string sit = Principal()->FieldByName("SITUACAO_APROVACAO")->AsString();
    // The second level applies only with payment approval in use and a title in status 'A' or 'V';
    // titles of origin 'P' are exempt from it.
    if (sit != "A" && sit != "V") return true;
    if (Principal()->FieldByName("ORIGEM")->AsString() != "P") {
        Variant a = ValorSql("SELECT ALTERAR_DISTRIBUICAO FROM KODRU_RH.FUNCIONARIO WHERE UPPER(USERNAME) = :U", {{"U", Variant(u)}});
        // Only an explicit 0 refuses, so a user for whom this column was not filled in keeps the
        // right.
        if (!a.IsNullOrEmpty() && a.AsInteger() == 0) {
            MessageDlg("Usuário não possui permissão para " + Acao +
                           " a Distribuição Financeira de Títulos Aprovados ou Vistados !",
                       mtInformation, {mbOK});
            return false;
        }
    }
    return true;
}

void TF_Titulo_Pagar_Detalhe::b_adicionaClick(TObject*) {
    if (!PermissaoDistribuicao("adicionar")) return;
    TQuery* q = Principal();
    Variant antigo = q->FieldByName("VALOR")->OldValue();
    if (q->State() == dsBrowse && antigo == q->FieldByName("VALOR")->Value()) {
        q->Edit();
        return;
    }
    // The title is stored before the cost form opens, because the remaining amount proposed for
    // the new line is computed from the stored value.
    Gravar(q);
    if (q->State() != dsEdit) q->Edit();
    F_Titulo_Pagar_Detalhe_Custo->NovoRegistro(Q_Custo_Titulo_Pagar);
    if (q->State() != dsEdit && q->State() != dsInsert) q->Edit();
    Reabre(Q_Total_Custo, "CHAVE", q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
}

void TF_Titulo_Pagar_Detalhe::b_modificaClick(TObject*) {
    // The button is tested here because a double click on the grid arrives without passing through
    // it.
    if (!b_modifica->Enabled() || !PermissaoDistribuicao("alterar")) return;
    if (Q_Custo_Titulo_Pagar->IsEmpty()) return;
    TQuery* q = Principal();
    Variant antigo = q->FieldByName("VALOR")->OldValue();
    // Saved only if needed: for a new title, or when its value changed, since Q_Total_Custo
    // compares the lines with the value in the database.
    if (q->State() == dsInsert || antigo != q->FieldByName("VALOR")->Value()) Gravar(q);
    F_Titulo_Pagar_Detalhe_Custo->AlteraRegistro(Q_Custo_Titulo_Pagar);
    Reabre(Q_Total_Custo, "CHAVE", q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
}

// After deleting, warns if the distribution is incomplete: a title of 1000 with 700 left on its
// lines reports 300 missing. When the last line is gone the total has no row, and the full value
// is reported.
void TF_Titulo_Pagar_Detalhe::b_excluiClick(TObject*) {
    if (!PermissaoDistribuicao("excluir") || Q_Custo_Titulo_Pagar->IsEmpty()) return;
    F_Titulo_Pagar_Detalhe_Custo->ExcluiRegistro(Q_Custo_Titulo_Pagar);
    Reabre(Q_Total_Custo, "CHAVE", Principal()->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
    double falta = Q_Total_Custo->IsEmpty() ? Principal()->FieldByName("VALOR")->AsFloat()
                                            : Q_Total_Custo->FieldByName("A_DISTRIBUIR")->AsFloat();
    if (Q_Total_Custo->IsEmpty() || falta > 0)
        MessageDlg("Atenção! Faltam " + FloatToStr(falta) + " a serem distribuídos na apuração dos custos!!!", mtWarning, {mbOK});
}

// Proposes what is still missing as the value of the new line: a title of 1000 with 600
// distributed starts it at 400. The first line has no total row to read and gets the full value.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterInsert(TDataSet* d) {
    TQuery* q = Principal();
    d->FieldByName("ID_CUSTO_TITULO_PAGAR")->SetValue(Variant(ProximaSequencia("KODRU_FIN.SQ_CUSTO_TITULO_PAGAR")));
    d->FieldByName("SEQUENCIAL_TITULO_PAGAR")->SetValue(q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
    Reabre(Q_Total_Custo, "CHAVE", q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
    d->FieldByName("VALOR")->SetValue(Q_Total_Custo->IsEmpty() ? q->FieldByName("VALOR")->Value()
                                                               : Q_Total_Custo->FieldByName("A_DISTRIBUIR")->Value());
}

// Runs the checks of a cost line in sequence, and the first refusal ends it: the user's right to
// commitment and cost object, the link between both, the commitment's group, the minimum due date,
// and the protection of invoice lines. The unified chart checks through accounts, the older way
// through EMPENHO_CONTA.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforePost(TDataSet* d) {
    TQuery* q = Principal();
    Variant empresa = q->FieldByName("CODIGO_EMPRESA")->Value();
    Variant empenho = d->FieldByName("CODIGO_EMPENHO")->Value();
    // A missing cost object is passed as 0, so the comparisons remain valid in SQL, where a null
    // would match nothing. temObjeto keeps the distinction for the checks that concern a real
    // object.
    Variant objeto = d->FieldByName("CODIGO_OBJETO_CUSTO")->IsNull() ? Variant(0) : d->FieldByName("CODIGO_OBJETO_CUSTO")->Value();
    std::string usuario = AnsiUpperCase(Trim(UsuarioAtual()));
    const bool unificado = plano_contas_unificado == 1;
    const bool temObjeto = !d->FieldByName("CODIGO_OBJETO_CUSTO")->IsNull();
    // With the unified chart a refusal of the account checks stands only for an account of several cost objects.
    const bool variosObjetos =
        unificado && ValorSql("SELECT COUNT(*) FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO, KODRU_FIS.CONTA_CONTABIL C"
                              " WHERE C.CODIGO_CONTA_CONTABIL = CO.CODIGO_CONTA_CONTABIL AND C.CONTA = :EM",
                              {{"EM", empenho}}).AsInteger() > 1;
    // The user's active cost objects through their accounts, keeping the line's commitment.
    const std::string objetosContaUsuario =
        "SELECT COUNT(*) FROM KODRU_GER.OBJETO_CUSTO O JOIN KODRU_GER.OBJETO_CUSTO_FUNCIONARIO OF ON OF.CODIGO_OBJETO_CUSTO ="
        " O.CODIGO_OBJETO_CUSTO JOIN KODRU_RH.FUNCIONARIO FU ON FU.CODIGO_FUNCIONARIO = OF.CODIGO_FUNCIONARIO"
        " LEFT JOIN KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO ON CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
        " LEFT JOIN KODRU_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = CO.CODIGO_CONTA_CONTABIL"
        " LEFT JOIN KODRU_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CONTA"
        " WHERE O.ATIVO = 1 AND UPPER(FU.USERNAME) = :U AND NVL(E.CODIGO_EMPENHO, :EM) = :EM";
    // This setting switches off only the first group of user checks. The link between commitment
    // and cost object, and the user's right to the object, are still tested below.
    if (VarToStr(ValorConfiguracao("calculo_faturamento")) != "METODO_C") {
        if (unificado) {
            if (ValorSql(objetosContaUsuario, {{"U", Variant(usuario)}, {"EM", empenho}}).AsInteger() == 0 && variosObjetos)
                Recusa("Conta Contábil Inexistente ou não permitida para o usuário!", mtWarning);
            // The previous count asked whether the user reaches the account at all; this one asks
            // for the very cost object of the line.
            if (temObjeto && variosObjetos && ContaObjetosUsuario(objetosContaUsuario, usuario, empenho, objeto) == 0)
                Recusa("Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a conta, verifique no"
                       " Plano de Contas Unificado, aba Objeto Custo!",
                       mtWarning);
        } else {
            // Without the unified chart the user reaches a commitment through his cost objects:
            // one of them must be linked to it in EMPENHO_CONTA for the title's company.
            Variant n = ValorSql(
                "SELECT COUNT(*) FROM KODRU_GER.OBJETO_CUSTO_FUNCIONARIO OF, KODRU_RH.FUNCIONARIO FU, KODRU_GER.EMPENHO_CONTA EC"
                " WHERE FU.CODIGO_FUNCIONARIO = OF.CODIGO_FUNCIONARIO AND UPPER(FU.USERNAME) = :U"
                " AND EC.CODIGO_OBJETO_CUSTO = OF.CODIGO_OBJETO_CUSTO AND EC.CODIGO_EMPRESA = :E AND EC.CODIGO_EMPENHO = :EM",
                {{"U", Variant(usuario)}, {"E", empresa}, {"EM", empenho}});
            if (n.AsInteger() == 0) Recusa("Empenho Inexistente ou não permitido para o usuário!", mtWarning);
            // The same search narrowed to the line's cost object, so a commitment reached through
            // another of the user's objects is not enough.
            if (temObjeto) {
                Variant m = ValorSql(
                    "SELECT COUNT(*) FROM KODRU_GER.OBJETO_CUSTO_FUNCIONARIO OF, KODRU_RH.FUNCIONARIO FU, KODRU_GER.EMPENHO_CONTA EC"
                    " WHERE FU.CODIGO_FUNCIONARIO = OF.CODIGO_FUNCIONARIO AND UPPER(FU.USERNAME) = :U AND OF.CODIGO_OBJETO_CUSTO = :O"
                    " AND EC.CODIGO_OBJETO_CUSTO = OF.CODIGO_OBJETO_CUSTO AND EC.CODIGO_EMPRESA = :E AND EC.CODIGO_EMPENHO = :EM",
                    {{"U", Variant(usuario)}, {"O", objeto}, {"E", empresa}, {"EM", empenho}});
                if (m.AsInteger() == 0) Recusa("Objeto Custo Inexistente ou não permitido para o usuário!", mtWarning);
            }
        }
    }
    if (unificado) {
        // Here the link between account and object is tested without regard to the user. An
        // account with a single cost object, or none, is not tested.
        if (variosObjetos &&
            ValorSql("SELECT COUNT(*) FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO, KODRU_FIS.CONTA_CONTABIL C"
                     " WHERE C.CODIGO_CONTA_CONTABIL = CO.CODIGO_CONTA_CONTABIL AND CO.CODIGO_OBJETO_CUSTO = :O AND C.CONTA = :EM",
                     {{"O", objeto}, {"EM", empenho}}).AsInteger() == 0)
            Recusa("Conta Contábil não cadastrada ou não permitida para o objeto de custo!", mtWarning);
    } else {
        // The commitment must be active, of financial type 1, and linked to the cost object in
        // this company. For a line without an object the link is looked for under object 0.
        Variant c = ValorSql(
            "SELECT COUNT(*) FROM KODRU_GER.EMPENHO_CONTA EC, KODRU_GER.EMPENHO E WHERE E.CODIGO_EMPENHO = EC.CODIGO_EMPENHO"
            " AND EC.CODIGO_EMPENHO = :EM AND EC.CODIGO_EMPRESA = :E AND EC.CODIGO_OBJETO_CUSTO = :O AND E.ATIVO = 1"
            " AND E.TIPO_EMPENHO_FINANCEIRO = 1",
            {{"EM", empenho}, {"E", empresa}, {"O", objeto}});
        if (c.AsInteger() == 0) Recusa("Empenho não cadastrado ou não permitido para o objeto de custo!", mtWarning);
    }
    // Stands outside the billing method test, so the cost object has to be one of the user's with
    // either method. Under the unified chart it is skipped for accounts that do not have several
    // objects.
    if (temObjeto && (!unificado || variosObjetos)) {
        int64_t u = 0;
        if (unificado)
            u = ContaObjetosUsuario(objetosContaUsuario, usuario, empenho, objeto);
        else
            u = ValorSql("SELECT COUNT(*) FROM KODRU_GER.OBJETO_CUSTO_FUNCIONARIO OF, KODRU_RH.FUNCIONARIO FU"
                         " WHERE FU.CODIGO_FUNCIONARIO = OF.CODIGO_FUNCIONARIO AND UPPER(FU.USERNAME) = :U"
                         " AND OF.CODIGO_OBJETO_CUSTO = :O",
                         {{"U", Variant(usuario)}, {"O", objeto}}).AsInteger();
        if (u == 0) Recusa("Objeto Custo não cadastrado ou não permitido para o usuário!", mtWarning);
    }
    // The type belongs to the commitment's group, not to the commitment; only groups of type 'D'
    // or 'I' are accepted for a payable title.
    Variant g = ValorSql(
        "SELECT COUNT(*) FROM KODRU_GER.EMPENHO E, KODRU_GER.GRUPO_EMPENHO G WHERE G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO"
        " AND E.CODIGO_EMPENHO = :EM AND G.TIPO IN ('D','I')",
        {{"EM", empenho}});
    if (g.AsInteger() == 0)
        Recusa("O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !", mtError);
    // Minimum due date.
    Variant minimo = BuscaValor("KODRU_FIN.PARAMETROS", "DIAS_MINIMO_VENCIMENTO", "CODIGO_EMPRESA", "",
                                q->FieldByName("CODIGO_EMPRESA_LOCAL")->Value());
    // The company's minimum number of days is dropped once the title is paid, as its due date no
    // longer matters then.
    double min = minimo.IsNullOrEmpty() || !q->FieldByName("DATA_BAIXA")->IsNull() ? 0 : minimo.AsFloat();
    Variant porEmpenho = ValorSql(
        "SELECT MIN(DIAS_MINIMO_VENCIMENTO) FROM KODRU_FIN.PARAMETROS_EMPENHO WHERE CODIGO_EMPENHO = :EM AND CODIGO_EMPRESA = :E",
        {{"EM", empenho}, {"E", empresa}});
    // A minimum set for the commitment replaces the company's, whether higher or lower, and 0
    // removes the requirement. Only a missing or negative one leaves the company's in force; among
    // several rows the smallest counts.
    if (!porEmpenho.IsNullOrEmpty() && porEmpenho.AsFloat() >= 0) min = porEmpenho.AsFloat();
    if (min > 0 && !q->FieldByName("DATA_VENCIMENTO")->IsNull() && !q->FieldByName("DATA_EMISSAO")->IsNull()) {
        // Counted in whole days: emission on 10 March and due date on 14 March give 4, which is
        // refused with a minimum of 5, while 15 March gives 5 and passes. A short term also passes
        // when LiberaVencimentoPagar returns something other than 0.
        double dias = std::floor(q->FieldByName("DATA_VENCIMENTO")->AsFloat()) - std::floor(q->FieldByName("DATA_EMISSAO")->AsFloat());
        if (dias < min &&
            LiberaVencimentoPagar(q->FieldByName("CODIGO_EMPRESA")->AsFloat(), q->FieldByName("CODIGO_FORNECEDOR")->AsFloat(),
                                  q->FieldByName("NUMERO_TITULO")->AsString(), TiraEspacos(usuario),
                                  q->FieldByName("DATA_VENCIMENTO")->AsDateTime()) == 0)
            Recusa("O prazo de vencimento deve ser maior que " + FloatToStr(min) + " dias!", mtInformation);
    }
    // This test may clear the line's cost object, so it comes after the checks that need the
    // object as typed.
    if (F_Titulo_Pagar_Detalhe_Custo && F_Titulo_Pagar_Detalhe_Custo->plano_contas_unificado == 1) VerificaContaUnificada(d);
    // Invoice-origin titles keep the invoice's distribution.
    if (!q->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->IsNull() && q->FieldByName("ORIGEM")->AsString() == "M") {
        auto nota = BuscaRegistro("KODRU_MAT.NOTA_ENTRADA", "ORIGEM, DATA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", "",
                                  q->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value());
        Variant inicio = ValorConfiguracao("Data_Sistema_Custo_NE");
        // The protection applies to invoices whose own origin is also 'M' and whose entry date is
        // not before the start of cost control. Older invoices, or an unset start, leave the lines
        // free.
        if (nota && nota->ParamByName("ORIGEM")->AsString() == "M" && !inicio.IsNullOrEmpty() &&
            !nota->ParamByName("DATA_ENTRADA")->AsString().empty() &&
            std::floor(inicio.AsFloat()) <= std::floor(StrToDate(nota->ParamByName("DATA_ENTRADA")->AsString()))) {
            // Only the assignment is protected: a new line, or another commitment or cost object,
            // is refused, while a change of value or observation on an existing line passes.
            bool chaveMudou = d->State() == dsInsert || d->FieldByName("CODIGO_EMPENHO")->Value() != d->FieldByName("CODIGO_EMPENHO")->OldValue() ||
                              d->FieldByName("CODIGO_OBJETO_CUSTO")->Value() != d->FieldByName("CODIGO_OBJETO_CUSTO")->OldValue();
            if (chaveMudou)
                Recusa("Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de Entrada,"
                       " é necessário ajustar a Distribuição Financeira da Nota!",
                       mtError);
        }
    }
    // The user works with the history code and the table stores its id, so the id is derived again
    // at each post. A cleared code stores null and does not leave the former id behind.
    d->FieldByName("ID_HISTORICO")->SetValue(
        d->FieldByName("CODIGO_HISTORICO")->IsNull()
            ? Variant::Null()
            : BuscaValor("KODRU_FIS.HISTORICO", "ID_HISTORICO", "CODIGO_HISTORICO", "", d->FieldByName("CODIGO_HISTORICO")->Value()));
}

// Validates the line against the account whose number equals the commitment. The account may
// belong to the title's company or to one that has this company as a branch.
void TF_Titulo_Pagar_Detalhe::VerificaContaUnificada(TDataSet* d) {
    TQuery* q = Principal();
    const Variant empresa = q->FieldByName("CODIGO_EMPRESA")->Value();
    const Variant empenho = d->FieldByName("CODIGO_EMPENHO")->Value();
    std::unique_ptr<TQuery, TComponentFree> c(Create<TQuery>(nullptr));
    c->DatabaseName = "Data_Base";
    c->SQL.SetText(
        "SELECT C.CODIGO_CONTA_CONTABIL, NVL(C.POSSUI_CENTRO_CUSTO,0) POSSUI_CENTRO_CUSTO, (SELECT COUNT(*) FROM"
        " KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO WHERE CO.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) POSSUI_OBJETO_CUSTO"
        " FROM KODRU_FIS.CONTA_CONTABIL C WHERE C.CONTA = :EM AND (C.CODIGO_EMPRESA = :E OR C.CODIGO_EMPRESA IN"
        " (SELECT FI.CODIGO_EMPRESA FROM KODRU_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :E))");
    c->ParamByName("EM")->SetValue(empenho);
    c->ParamByName("E")->SetValue(empresa);
    c->Open();
    // Stays null when no account is found. The object tests are then skipped, but a line with a
    // commitment is still refused at the end.
    const Variant conta = c->IsEmpty() ? Variant::Null() : c->FieldByName("CODIGO_CONTA_CONTABIL")->Value();
    // An account with linked cost objects demands one of them, and it must be active. A line
    // without an object counts as 0 links and is refused.
    if (!c->IsEmpty() && c->FieldByName("POSSUI_OBJETO_CUSTO")->AsInteger() >= 1) {
        Variant ligado = d->FieldByName("CODIGO_OBJETO_CUSTO")->IsNull()
                             ? Variant(0)
                             : ValorSql("SELECT COUNT(*) FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO, KODRU_GER.OBJETO_CUSTO O"
                                        " WHERE O.CODIGO_OBJETO_CUSTO = CO.CODIGO_OBJETO_CUSTO AND O.ATIVO = 1"
                                        " AND CO.CODIGO_CONTA_CONTABIL = :C AND CO.CODIGO_OBJETO_CUSTO = :O",
                                        {{"C", conta}, {"O", d->FieldByName("CODIGO_OBJETO_CUSTO")->Value()}});
        if (ligado.AsInteger() == 0) Recusa("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ", mtError);
    }
    // An account without a cost centre does not keep an object, so code and description are
    // emptied in the row being posted instead of refusing it.
    if (!c->IsEmpty() && c->FieldByName("POSSUI_CENTRO_CUSTO")->AsInteger() == 0) {
        d->FieldByName("CODIGO_OBJETO_CUSTO")->Clear();
        if (TField* f = d->FindField("DESCRICAO_OBJETO_CUSTO")) f->Clear();
    }
    // With no commitment there is no account to judge, and the remaining test is left out.
    if (empenho.IsNullOrEmpty()) return;
    Variant valida = ValorSql(
        "SELECT COUNT(*) FROM KODRU_GER.EMPENHO E, KODRU_GER.GRUPO_EMPENHO G WHERE G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO"
        " AND E.CODIGO_EMPENHO = :EM AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND G.TIPO IN ('D','I')",
        {{"EM", empenho}});
    // The commitment must be active, financial and of an accepted group, and its account must
    // exist and have no sub-accounts, so amounts are entered on the lowest level only. The null
    // test comes first, so the package is not asked about an account that was not found.
    bool ok = valida.AsInteger() > 0 && !conta.IsNullOrEmpty() &&
              ValorSql("SELECT KODRU_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(:C) FROM DUAL", {{"C", conta}}).AsInteger() == 0;
    if (!ok)
        Recusa("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no cadastro de Plano"
               " de Contas! ",
               mtError);
}

// Deleting a line would change the invoice's distribution as much as adding one, so the same
// conditions as in the before-post handler apply; here no exception is made for the kind of
// change.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforeDelete(TDataSet*) {
    TQuery* q = Principal();
    if (q->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->IsNull() || q->FieldByName("ORIGEM")->AsString() != "M") return;
    auto nota = BuscaRegistro("KODRU_MAT.NOTA_ENTRADA", "ORIGEM, DATA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", "",
                              q->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value());
    Variant inicio = ValorConfiguracao("Data_Sistema_Custo_NE");
    if (nota && nota->ParamByName("ORIGEM")->AsString() == "M" && !inicio.IsNullOrEmpty() &&
        !nota->ParamByName("DATA_ENTRADA")->AsString().empty() &&
        std::floor(inicio.AsFloat()) <= std::floor(StrToDate(nota->ParamByName("DATA_ENTRADA")->AsString())))
        Recusa("Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de Entrada,"
               " é necessário ajustar a Distribuição Financeira da Nota!",
               mtError);
}

// True means that the editor may move on. A title without value, an editor not open for changes,
// or a type that does not require a distribution passes without looking at the lines.
bool TF_Titulo_Pagar_Detalhe::Verifica_Rateio() {
    TQuery* q = Principal();
    if (!AtivaOuDesativa || q->FieldByName("VALOR")->AsFloat() == 0) return true;
    Variant obrig = BuscaValor("KODRU_FIN.ESPECIE_TITULO", "OBRIGATORIO_RATEIO_CUSTO_PAGAR", "CODIGO_ESPECIE", "",
                               q->FieldByName("CODIGO_ESPECIE")->Value());
    if (obrig.IsNullOrEmpty() || obrig.AsInteger() != 1) return true;
    // Sums the stored lines, so a title without lines gives 0 and does not match a value other
    // than 0.
    Variant soma = ValorSql("SELECT NVL(SUM(VALOR),0) FROM KODRU_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :K",
                          {{"K", q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value()}});
    double valor = q->FieldByName("VALOR")->AsFloat(), total = soma.IsNullOrEmpty() ? 0 : soma.AsFloat();
    if (RateioConfere(valor, total)) return true;
    // Forgets a title created by the instalment form. b_parcelaClick uses this key, when it is not
    // 0, to choose the title to reopen.
    if (F_GerarParcelasContasPagar) F_GerarParcelasContasPagar->v_new_sequencial = 0;
    // The record is put into edit before the message, so the user returns to a title he can
    // correct at once.
    if (q->State() != dsEdit && q->State() != dsInsert) q->Edit();
    MessageDlg("O total do rateio custo ( " + FormatFloat("##,###,###,##0.00", total) + " ) não confere com o \nvalor do título ( " +
                   FormatFloat("##,###,###,##0.00", valor) + " ) !",
               mtError, {mbOK});
    return false;
}

// ---------------------------------------------------------------- installments

void TF_Titulo_Pagar_Detalhe::b_parcelaClick(TObject*) {
    TQuery* q = Principal();
    if (q->FieldByName("VALOR")->IsNull()) {
        MessageDlg("Valor deve ser digitado !", mtError, {mbOK});
        Foca(DBEdit4);
        return;
    }
    // An unpaid title being edited is saved first, so the generation starts from stored data; if
    // the save is refused, the exception ends the method before the dialog opens.
    if (AtivaOuDesativa && q->FieldByName("DATA_BAIXA")->IsNull() && EmEdicao()) Grava();
    TF_GerarParcelasContasPagar& g = *F_GerarParcelasContasPagar;
    g.Edit1->SetText("1");
    g.Label7->SetCaption(FormatFloat("##,###,##0.00", q->FieldByName("VALOR")->AsFloat()));
    // The series starts from the original due date, not from one that was postponed.
    g.PrimeiroVencimento = q->FieldByName("DATA_VENCIMENTO_ORIGINAL")->AsFloat();
    g.AdrockRadioGroup1->SetItemIndex(2);
    for (TControl* c : g.RotulosContrato) c->SetVisible(false);
    g.ShowModal();
    // A key left by the dialog means that it created a title, which is then the one to open; 0
    // returns to the present title.
    double chave = g.v_new_sequencial != 0 ? g.v_new_sequencial : q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->AsFloat();
    // AbreTitulos reloads the dataset shared with the list, so from here on q stands on the title
    // with that key.
    if (F_Titulo_Pagar) F_Titulo_Pagar->AbreTitulos(0, chave, true, true, true, 0);
    if (!q->IsEmpty()) q->Edit();
    ReabreCustos();
    PageControl1->SetActivePage(TabDocumento);
    // Noted for FormClose, which then repeats the list's search so that the instalments appear.
    gerou_parcela = 1;
}

// ---------------------------------------------------------------- modalities

void TF_Titulo_Pagar_Detalhe::ReabreModalidades() {
    Variant chave = Principal()->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value();
    Reabre(Q_Total_Modalidade, "CHAVE", chave);
    Reabre(Q_Titulo_Modalidade, "SEQUENCIAL_TITULO_PAGAR", chave);
}

// Runs each time the modalities are opened. From the title's net value it works out what can still
// be assigned, sets the add button by it, and keeps VALOR_CARTEIRA, the part not covered by
// modalities, up to date.
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeAfterOpen(TDataSet* d) {
    for (const char* c : {"VALOR", "VALOR_DOCUMENTO", "VALOR_RECEITA_BRUTA_ACUMULADA", "VALOR_HONORARIO", "VALOR_OUTRAS_ENTIDADES"})
        if (TField* f = d->FindField(c)) f->DisplayFormat = "##,###,##0.00";
    TQuery* q = Principal();
    // What is left for modalities: the net value less payments made without one. A net value of
    // 1000 with 200 paid directly gives 800.
    double a = ValorLiquidoTitulo() - TotalPagoSemModalidade();
    // The call above left Q_Baixa filtered. Restoring it here matters, because the payment tab and
    // the test for existing payments both read the same query.
    Q_Baixa->Close();
    Q_Baixa->SQL.SetText(sql_baixa.empty() ? Q_Baixa->SQL.Text() : sql_baixa);
    Q_Baixa->ParamByName("sequencial")->SetValue(q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
    Q_Baixa->ParamByName("HOJE")->SetValue(Variant(DateOf(DataHoraServidor())));
    Q_Baixa->Open();
    // Rejected modalities free their amount again. With 800 available, 500 assigned and 100 of
    // that rejected, 800 - (500 - 100) = 400 remains.
    double e = a - (d->IsEmpty() ? 0
                                 : d->FieldByName("VALOR_TOTAL_LANCADO")->AsFloat() - d->FieldByName("VALOR_TOTAL_REJEITADO")->AsFloat());
    // With nothing left no further modality can be added. With something left, the button comes
    // back only if the invoice is not closed.
    if (e <= 0) SpeedButton1->SetEnabled(false);
    else if (!v_nota_entrada_fechado) SpeedButton1->SetEnabled(true);
    // The carteira value follows the modalities in the record only: it is saved with the title
    // when the user saves, never behind his back.
    if (q->FieldByName("DATA_BAIXA")->IsNull() && (d->IsEmpty() || a > 0)) {
        // Not below zero, even if more was assigned than is available. In the example the carteira
        // value is 400; without modalities it would be the whole 800.
        double carteira = d->IsEmpty() ? std::max(0.0, a) : std::max(0.0, e);
        // Differences under about half a cent are ignored; otherwise rounding alone would put the
        // title into edit each time it is opened.
        if (std::fabs(q->FieldByName("VALOR_CARTEIRA")->AsFloat() - carteira) > 0.0049) {
            if (q->State() == dsBrowse) q->Edit();
            q->FieldByName("VALOR_CARTEIRA")->SetValue(Variant(carteira));
            Calcula_Valor_Liquido();
            // Records the recalculated amounts, so that AlteradoPeloUsuario does not take them for
            // the user's changes and closing asks no needless question. They are stored after
            // Calcula_Valor_Liquido, which changes two of them.
            for (const char* c : {"VALOR_CARTEIRA", "VALOR_ATUALIZADO", "VALOR_LIQUIDO"})
                if (TField* f = q->FindField(c)) seguidos_[c] = VarToStr(f->Value());
        }
        LabelValorCarteira->SetCaption(FormatFloat("##,###,##0.00", carteira));
    }
    // The favoured party can be chosen only while there are no modalities. b_Favorecido is tested
    // because the button may not have been created.
    DBEdit_Favorecido->SetEnabled(d->IsEmpty());
    if (b_Favorecido) b_Favorecido->SetEnabled(d->IsEmpty());
}

// Fills a new modality with its key, the title and starting values: a credit to a current account,
// in index 1.
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeAfterInsert(TDataSet* d) {
    TQuery* q = Principal();
    d->FieldByName("ID_TITULO_PAGAR_MODALIDADE")->SetValue(Variant(ProximaSequencia("KODRU_FIN.SQ_TITULO_PAGAR_MODALIDADE")));
    d->FieldByName("SEQUENCIAL_TITULO_PAGAR")->SetValue(q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
    d->FieldByName("MODALIDADE_PAGAMENTO")->SetValue(Variant("01"));
    d->FieldByName("DESCRICAO_MODALIDADE")->SetValue(Variant("Crédito Conta Corrente"));
    for (const char* c : {"VALOR_RECEITA_BRUTA_ACUMULADA", "PAGAMENTO_FGTS", "VALOR_OUTRAS_ENTIDADES"}) d->FieldByName(c)->SetValue(Variant(0.0));
    d->FieldByName("CODIGO_INDICE")->SetValue(Variant(1));
    Reabre(Q_Total_Modalidade, "CHAVE", q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
    double aberto = Q_Total_Modalidade->FieldByName("VALOR_TOTAL")->AsFloat() -
                    Q_Total_Modalidade->FieldByName("VALOR_MODALIDADE_BAIXADA")->AsFloat();
    // Proposes the updated value less what is assigned and not yet paid. With 1000 updated, 600 in
    // modalities that were not rejected and 200 of those paid, 600 - 200 = 400 is taken off and
    // 600 proposed.
    d->FieldByName("VALOR")->SetValue(Variant(q->FieldByName("VALOR_ATUALIZADO")->AsFloat() - aberto));
    Variant tipo = BuscaValor("KODRU_MAT.FORNECEDOR", "TIPO_CONTA", "CODIGO_FORNECEDOR", "", q->FieldByName("CODIGO_FORNECEDOR")->Value());
    // Only type "2" of the supplier is taken over; anything else, including no type at all,
    // becomes "1".
    d->FieldByName("TIPO_CONTA")->SetValue(Variant(VarToStr(tipo) == "2" ? "2" : "1"));
}

// Copies the row into a plain structure, lets the rule functions judge and adjust it, and writes
// the adjusted parts back. The bank's rules come first, then the comparison with the title's
// value, then the general rules.
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeBeforePost(TDataSet* d) {
    TQuery* q = Principal();
    auto S = [d](const char* n) { return d->FieldByName(n)->AsString(); };
    TLinhaModalidade l;
    l.BancoModalidadeNulo = d->FieldByName("CODIGO_BANCO_MODALIDADE")->IsNull();
    l.BancoModalidade = static_cast<int>(d->FieldByName("CODIGO_BANCO_MODALIDADE")->AsInteger());
    l.Modalidade = S("MODALIDADE_PAGAMENTO");
    l.BancoFornecedor = static_cast<int>(d->FieldByName("CODIGO_BANCO_FORNECEDOR")->AsInteger());
    l.FinalidadeDoc = S("FINALIDADE_DOC");
    l.TipoChave = S("TIPO_CHAVE");
    l.ChavePix = S("CHAVE_PIX");
    l.TipoConta = S("TIPO_CONTA");
    l.PixQrCode = S("PIX_QRCODE");
    l.RazaoFavorecido = S("RAZAO_SOCIAL_FAVORECIDO");
    l.TipoPessoaFavorecido = S("TIPO_PESSOA_FAVORECIDO");
    l.CnpjCpfFavorecido = S("CNPJ_CPF_FAVORECIDO");
    l.AgenciaFornecedor = S("CODIGO_AGENCIA_FORNECEDOR");
    l.ContaFornecedor = S("CONTA_CORRENTE_FORNECEDOR");
    l.DigitoAgencia = S("DIGITO_AGENCIA_FORNECEDOR");
    l.DigitoConta = S("DIGITO_CONTA_FORNECEDOR");
    l.CodigoBarraBoleto = S("CODIGO_BARRA_BOLETO");
    // A null date travels as 0. For the bank codes, where 0 could be mistaken for a code, separate
    // flags carry the null.
    l.VencimentoBoleto = d->FieldByName("DATA_VENCIMENTO_BOLETO")->IsNull() ? 0 : d->FieldByName("DATA_VENCIMENTO_BOLETO")->AsFloat();
    l.PagamentoBoleto = d->FieldByName("DATA_PAGAMENTO_BOLETO")->IsNull() ? 0 : d->FieldByName("DATA_PAGAMENTO_BOLETO")->AsFloat();
    l.CodigoBancoNulo = d->FieldByName("CODIGO_BANCO")->IsNull();
    l.CodigoBanco = static_cast<int>(d->FieldByName("CODIGO_BANCO")->AsInteger());
    TContextoModalidade c;
    c.ValidarCnpjCpf = Config1("validar_cnpj_cpf");
    // The open modality form knows the layout of the bank chosen at the moment; the query's column
    // is the fallback when there is no such form.
    c.LeiautePagFor = Modalidade ? Modalidade->leiaute_pagfor() : S("LEIAUTE_PAGFOR");
    c.ValorTitulo = q->FieldByName("VALOR")->AsFloat();
    c.ValorAberto = q->FieldByName("VALOR_ABERTO")->AsFloat();
    c.ValorAtualizado = q->FieldByName("VALOR_ATUALIZADO")->AsFloat();
    // The account type is written back before a refusal, so a correction made by the rules is
    // visible to the user even when the row is not accepted.
    auto aplica = [&](const TRecusaModalidade& r) {
        d->FieldByName("TIPO_CONTA")->SetValue(l.TipoConta.empty() ? Variant::Null() : Variant(l.TipoConta));
        if (r.Recusa) Recusa(r.Mensagem, r.Erro ? mtError : mtWarning);
    };
    aplica(RegrasModalidadePorBanco(l, c));
    if (Modalidade) Modalidade->SetaValorCampoBoleto(true);
    auto arred = [](double v) { return std::nearbyint(v * 100.0) / 100.0; };
    Reabre(Q_Total_Modalidade, "CHAVE", q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
    double aberto = Q_Total_Modalidade->FieldByName("VALOR_TOTAL")->AsFloat() -
                    Q_Total_Modalidade->FieldByName("VALOR_MODALIDADE_BAIXADA")->AsFloat();
    double novo = d->FieldByName("VALOR")->AsFloat();
    // The total as it would stand after this post. With 700 assigned, changing a row from 200 to
    // 250 gives 700 - 200 + 250 = 750, and a new row of 200 gives 900. Without removing the old
    // value an edited row would count twice.
    double t = d->State() == dsEdit ? aberto - d->FieldByName("VALOR")->OldValue().AsFloat() + novo : aberto + novo;
    // Both sides are rounded to cents, so a sum such as 100.004 does not exceed a title of 100.00.
    if (arred(q->FieldByName("VALOR_LIQUIDO")->AsFloat()) < arred(t))
        Recusa("O valor a pagar não pode ser maior que o valor do título!", mtWarning);
    // Read only now, after SetaValorCampoBoleto, so the general rules see the amount that call
    // leaves in the row and not an earlier one.
    l.ValorDocumento = d->FieldByName("VALOR_DOCUMENTO")->AsFloat();
    aplica(RegrasModalidade(l, c));
    // An empty digit is stored as null, so that the table does not get a mixture of blanks and
    // nulls.
    d->FieldByName("DIGITO_AGENCIA_FORNECEDOR")->SetValue(l.DigitoAgencia.empty() ? Variant::Null() : Variant(l.DigitoAgencia));
    d->FieldByName("DIGITO_CONTA_FORNECEDOR")->SetValue(l.DigitoConta.empty() ? Variant::Null() : Variant(l.DigitoConta));
    // Written back because the rules may have emptied the bar code or derived the bank code. A
    // bank that is still marked null is left untouched.
    if (l.CodigoBarraBoleto.empty()) d->FieldByName("CODIGO_BARRA_BOLETO")->Clear();
    if (!l.CodigoBancoNulo) d->FieldByName("CODIGO_BANCO")->SetValue(Variant(l.CodigoBanco));
    // The rules decide when the tax reference and the INSS parameter do not belong to the
    // modality; both are then removed together.
    if (l.LimpaTributoInss) {
        for (const char* n : {"NUMERO_REFERENCIA_TRIBUTO", "ID_PARAMETRO_PAGAMENTO_INSS"}) d->FieldByName(n)->Clear();
    }
}

// The title is saved before the modality form opens, because the amounts the new row is measured
// against are read from the database. A refused save leaves by exception, and the form does not
// open.
void TF_Titulo_Pagar_Detalhe::SpeedButton1Click(TObject*) {
    if (!SpeedButton1->Enabled() || !EmEdicao()) return;
    Grava();
    Principal()->Edit();
    if (Modalidade) Modalidade->NovoRegistro(Q_Titulo_Modalidade);
    if (!v_nota_entrada_fechado && Principal()->State() == dsBrowse) Principal()->Edit();
    ReabreModalidades();
}

// Only a new title has to be saved here: the modalities of an existing one already have a stored
// title behind them.
void TF_Titulo_Pagar_Detalhe::SpeedButton2Click(TObject*) {
    if (Principal()->State() == dsInsert) {
        Grava();
        Principal()->Edit();
    }
    if (Modalidade && !Q_Titulo_Modalidade->IsEmpty()) Modalidade->AlteraRegistro(Q_Titulo_Modalidade);
    ReabreModalidades();
}

void TF_Titulo_Pagar_Detalhe::SpeedButton3Click(TObject*) {
    if (!SpeedButton3->Enabled() || Q_Titulo_Modalidade->IsEmpty()) return;
    if (Modalidade) Modalidade->ExcluiRegistro(Q_Titulo_Modalidade);
    ReabreModalidades();
}

// ---------------------------------------------------------------- occurrences

void TF_Titulo_Pagar_Detalhe::RecarregaTitulo() {
    // A plain refresh: the row is read again as the database holds it, nothing is written.
    TQuery* q = Principal();
    // The key is read before anything is cancelled, since cancelling an insert or reloading the
    // list moves the dataset off this record.
    Variant chave = q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value();
    bool editando = q->State() == dsEdit;
    // Cancel drops the open edit and CancelUpdates the posted but unsaved rows. Unsaved work on
    // the title is lost here, so the callers save what they want to keep beforehand.
    if (q->State() == dsEdit || q->State() == dsInsert) q->Cancel();
    q->CancelUpdates();
    if (F_Titulo_Pagar) F_Titulo_Pagar->AbreTitulos(0, chave.AsFloat(), true, true, true, 0);
    // Returns to the edit state the user was in, on the freshly read record.
    if (editando && !q->IsEmpty()) q->Edit();
    ReabreCustos();
}

// An occurrence may change the title itself in the database, so the pending edit is saved first
// and the title is read again afterwards; otherwise the next save could start from outdated
// fields.
void TF_Titulo_Pagar_Detalhe::B_AdicionaOcorrenciaClick(TObject*) {
    TQuery* q = Principal();
    if (EmEdicao()) {
        Grava();
        q->Edit();
    }
    F_Titulo_Pagar_Detalhe_Ocorrencia->NovoRegistro(Q_HistoricoOcorrencia);
    RecarregaTitulo();
    if (q->State() == dsBrowse && !q->IsEmpty()) q->Edit();
    Reabre(Q_HistoricoOcorrencia, "SEQUENCIAL_TITULO_PAGAR", q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
}

// Two permissions are needed: the employee's general right to delete occurrences and the package's
// answer for this particular one. No employee row counts as no right.
void TF_Titulo_Pagar_Detalhe::B_ExcluiOcorrenciaClick(TObject*) {
    if (Q_HistoricoOcorrencia->IsEmpty()) return;
    TQuery* q = Principal();
    std::string usuario = Trim(UsuarioAtual());
    std::unique_ptr<TQuery, TComponentFree> p(Create<TQuery>(nullptr));
    p->DatabaseName = "Data_Base";
    p->SQL.SetText("SELECT F.PERMITE_EXCLUIR_OCORRENCIA, KODRU_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(:O) PERMISSAO"
                   " FROM KODRU_RH.FUNCIONARIO F WHERE UPPER(F.USERNAME) = :U");
    p->ParamByName("O")->SetValue(Q_HistoricoOcorrencia->FieldByName("ID_OCORRENCIA_PAGAR")->Value());
    p->ParamByName("U")->SetValue(Variant(AnsiUpperCase(usuario)));
    p->Open();
    if (p->IsEmpty() || p->Fields[0]->AsInteger() == 0) {
        MessageDlg("Usuário não possui permissão para excluir a Ocorrência !", mtInformation, {mbOK});
        return;
    }
    if (p->Fields[1]->AsInteger() == 0) {
        MessageDlg("Operação não permitida! Usuário: \"" + usuario +
                       "\", não tem permissão na Ocorrência à pagar.  Por favor, verifique!",
                   mtError, {mbOK});
        return;
    }
    // Only an unpaid title in edit is saved before the deletion, because the reload that follows
    // throws pending changes away.
    if (q->FieldByName("DATA_BAIXA")->IsNull() && q->State() == dsEdit) {
        Grava();
        q->Edit();
    }
    // An occurrence created by the logistics screen has its counterpart there and must be deleted
    // from that side. A null id reads as 0 and passes.
    if (Q_HistoricoOcorrencia->FieldByName("ID_OCORRENCIA_LOGISTICA")->AsFloat() > 0) {
        MessageDlg("Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (" +
                       Q_HistoricoOcorrencia->FieldByName("ID_OCORRENCIA_LOGISTICA")->AsString() +
                       "). Por favor, efetue a exclusão pela tela de Ocorrência de Logística.",
                   mtInformation, {mbOK});
        return;
    }
    F_Titulo_Pagar_Detalhe_Ocorrencia->ExcluiRegistro(Q_HistoricoOcorrencia);
    RecarregaTitulo();
    if (q->State() == dsBrowse && !q->IsEmpty()) q->Edit();
}

void TF_Titulo_Pagar_Detalhe::MostraObservacaoOcorrencia() {
    // Nothing is shown for an empty list or an empty text, so a click on a blank cell does not
    // open a window.
    if (!Q_HistoricoOcorrencia->Active() || Q_HistoricoOcorrencia->IsEmpty()) return;
    const std::string texto = Q_HistoricoOcorrencia->FieldByName("OBSERVACAO_MOSTRAR")->AsString();
    if (texto.empty()) return;
    std::unique_ptr<TF_Titulo_Pagar_Ocorrencia, TComponentFree> f(Create<TF_Titulo_Pagar_Ocorrencia>(nullptr));
    f->mObservacao->Lines()->Add(texto);
    f->ShowModal();
    if (Q_HistoricoOcorrencia->State() == dsBrowse) Q_HistoricoOcorrencia->Edit();
}

void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaAfterInsert(TDataSet* d) {
    // One reading of the server's clock serves both fields, so the date and the creation time
    // cannot fall on different days around midnight.
    TDateTime agora = DataHoraServidor();
    d->FieldByName("ID_HISTORICO_OCORRENCIA")->SetValue(Variant(ProximaSequencia("KODRU_FIN.SQ_HISTORICO_OCORRENCIA")));
    d->FieldByName("SEQUENCIAL_TITULO_PAGAR")->SetValue(Principal()->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
    d->FieldByName("USUARIO")->SetValue(Variant(UsuarioAtual()));
    d->FieldByName("DATA")->SetValue(Variant(DateOf(agora)));
    d->FieldByName("DATA_CRIACAO")->SetValue(Variant(agora));
}

void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaBeforePost(TDataSet* d) {
    std::unique_ptr<TQuery, TComponentFree> p(Create<TQuery>(nullptr));
    p->DatabaseName = "Data_Base";
    // The description is fetched along with the permission, so that the message can name the
    // occurrence.
    p->SQL.SetText("SELECT DESCRICAO, KODRU_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(ID_OCORRENCIA_PAGAR)"
                   " FROM KODRU_FIN.OCORRENCIA_PAGAR WHERE ID_OCORRENCIA_PAGAR = :O");
    p->ParamByName("O")->SetValue(d->FieldByName("ID_OCORRENCIA_PAGAR")->Value());
    p->Open();
    if (!p->IsEmpty() && p->Fields[1]->AsInteger() == 0)
        Recusa("Operação não permitida! Usuário: \"" + Trim(UsuarioAtual()) + "\", não tem permissão na oocorrencia a pagar: \"" +
                   p->Fields[0]->AsString() + "\".  Por favor, verifique!",
               mtError);
    if (d->FieldByName("COMPLEMENTO")->AsString().empty()) Recusa("Por Favor informe o Complemento!", mtWarning);
}

void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaBeforeDelete(TDataSet* d) {
    // All three marks together identify a row produced by the fixed due date rule: a link to an
    // invoice, origin 'A', and a text starting with "(CVF)".
    if (!d->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->IsNull() && d->FieldByName("ORIGEM")->AsString() == "A" &&
        StartsStr("(CVF)", d->FieldByName("OBSERVACAO")->AsString()))
        Recusa("Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de Vencimento em dias Fixo. Por favor verifique.",
               mtError);
    // Occurrences that changed the title can be undone only from the latest backwards. With two
    // created at 10:00 and 11:00, the first is refused until the second is gone. Occurrences that
    // do not touch the title are neither counted nor restricted.
    if (d->FieldByName("ATUALIZA_TITULO")->AsInteger() == 1) {
        Variant ultima = ValorSql(
            "SELECT MAX(H.DATA_CRIACAO) FROM KODRU_FIN.HISTORICO_OCORRENCIA H, KODRU_FIN.OCORRENCIA_PAGAR O"
            " WHERE O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR AND O.ATUALIZA_TITULO = 1 AND H.SEQUENCIAL_TITULO_PAGAR = :K",
            {{"K", d->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value()}});
        if (!ultima.IsNullOrEmpty() && ultima.AsFloat() != d->FieldByName("DATA_CRIACAO")->AsFloat())
            Recusa("Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo devem ser excluídas"
                   " de acordo com a ordem de criação das mesmas, a última criada deverá ser a primeira a ser excluída.",
                   mtError);
    }
}

// ---------------------------------------------------------------- attachments

void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosAfterInsert(TDataSet* d) {
    d->FieldByName("ID_TITULO_PAGAR_ANEXOS")->SetValue(Variant(ProximaSequencia("KODRU_FIN.SQ_TITULO_PAGAR_ANEXOS")));
    d->FieldByName("SEQUENCIAL_TITULO_PAGAR")->SetValue(Principal()->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
}

// File name and description are both required, and a newly chosen file must exist and stay within
// the size limit. The checks run before the row is posted, so a refused file leaves no row behind.
void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosBeforePost(TDataSet* d) {
    if (d->FieldByName("NOME_ARQUIVO")->AsString().empty())
        Recusa("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique.", mtError);
    if (d->FieldByName("DESCRICAO")->AsString().empty())
        Recusa("OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique.", mtError);
    const std::string& arquivo = F_Titulo_Pagar_Detalhe_Anexos->arquivoAnexado;
    // The path is empty when just the description of an existing attachment is changed; there is
    // then no new file to measure.
    if (!arquivo.empty()) {
        // The size limit is a setting (megabytes; 10 unless set).
        Variant limite = ValorConfiguracao("ANEXO_TAMANHO_MAXIMO_MB");
        double mb = limite.IsNullOrEmpty() ? 10 : limite.AsFloat();
        std::error_code ec;
        // The overload with an error code does not throw for a missing or unreadable file, so the
        // user gets the refusal below and not a system error.
        auto tamanho = std::filesystem::file_size(arquivo, ec);
        if (ec) Recusa("Arquivo não encontrado: " + arquivo, mtError);
        // With the default of 10 the limit is 10 * 1024 * 1024 = 10485760 bytes, and a file of
        // exactly that size is accepted.
        if (static_cast<double>(tamanho) > mb * 1024 * 1024)
            Recusa("O arquivo excede o tamanho máximo permitido para anexos (" + FormatFloat("0", mb) + " MB).", mtError);
    }
}

void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosAfterPost(TDataSet* d) {
    // The row is written to the table immediately, without waiting for the title's save, because
    // the UPDATE that stores the file content needs an existing row.
    Q_TituloPagarAnexos->ApplyUpdates();
    Q_TituloPagarAnexos->CommitUpdates();
    std::string& arquivo = F_Titulo_Pagar_Detalhe_Anexos->arquivoAnexado;
    // No new file was chosen, so the content stored earlier stays as it is.
    if (arquivo.empty()) return;
    std::ifstream in(arquivo, std::ios::binary);
    // The whole file is read into memory, in binary mode so that no byte is translated; the size
    // check before the post keeps this within bounds.
    TBytes conteudo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ExecutaSql("UPDATE KODRU_FIN.TITULO_PAGAR_ANEXOS SET ARQUIVO = :ARQUIVO WHERE ID_TITULO_PAGAR_ANEXOS = :ID",
            {{"ARQUIVO", Variant(conteudo)}, {"ID", d->FieldByName("ID_TITULO_PAGAR_ANEXOS")->Value()}});
    // arquivo is a reference to the form's member, so this empties the path there. Otherwise the
    // next post, perhaps for another attachment, would write this same file again.
    arquivo.clear();
}

void TF_Titulo_Pagar_Detalhe::B_AdicionaAnexoClick(TObject*) {
    TQuery* q = Principal();
    if (B_AdicionaAnexo->Enabled() && EmEdicao()) {
        // A new title is saved first, since the attachment row is written on its own and refers to
        // the title's key.
        if (q->State() == dsInsert) {
            Grava();
            q->Edit();
        }
        F_Titulo_Pagar_Detalhe_Anexos->NovoRegistro(Q_TituloPagarAnexos);
    }
    if (!v_nota_entrada_fechado && q->State() == dsBrowse && !q->IsEmpty()) q->Edit();
    // Read again whether or not something was added, so the grid shows the stored rows.
    Reabre(Q_TituloPagarAnexos, "SEQUENCIAL_TITULO_PAGAR", q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
}

void TF_Titulo_Pagar_Detalhe::B_ModificaAnexoClick(TObject*) {
    if (!B_ModificaAnexo->Enabled() || Q_TituloPagarAnexos->IsEmpty()) return;
    TQuery* q = Principal();
    // The pending title is saved and then reopened for editing, so the attachment form starts from
    // a stored title.
    if (EmEdicao()) Grava();
    if (q->State() == dsBrowse) q->Edit();
    F_Titulo_Pagar_Detalhe_Anexos->AlteraRegistro(Q_TituloPagarAnexos);
}

void TF_Titulo_Pagar_Detalhe::B_ExcluiAnexoClick(TObject*) {
    if (!B_ExcluiAnexo->Enabled() || Q_TituloPagarAnexos->IsEmpty()) return;
    F_Titulo_Pagar_Detalhe_Anexos->ExcluiRegistro(Q_TituloPagarAnexos, true, mrYes);
    Reabre(Q_TituloPagarAnexos, "SEQUENCIAL_TITULO_PAGAR", Principal()->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
}

// The namespace is needed to reach the function; the bare name would call this method again
// without end.
std::string TF_Titulo_Pagar_Detalhe::PastaTemporariaAnexos() { return vs::payables::PastaTemporariaAnexos(); }

// Reads one file through the separate connection and opens a temporary copy of it. That connection
// lives just for this call.
void TF_Titulo_Pagar_Detalhe::AbreAnexo() {
    if (!Q_TituloPagarAnexos->Active() || Q_TituloPagarAnexos->IsEmpty()) return;
    PastaTemporariaAnexos();  // an unsafe folder stops here, before anything is read
    Variant mb = ValorSql("SELECT ROUND(NVL(LENGTH(ARQUIVO),0) / 1048576) FROM KODRU_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :ID",
                        {{"ID", Q_TituloPagarAnexos->FieldByName("ID_TITULO_PAGAR_ANEXOS")->Value()}});
    // The size in whole megabytes plus a margin of 5, expressed in kilobytes: a file of 3 MB gives
    // (3 + 5) * 1024 = 8192. Without an answer 4096 is used. A smaller buffer could cut off the
    // file.
    int buffer = mb.IsNullOrEmpty() ? 4096 : static_cast<int>((mb.AsFloat() + 5) * 1024);
    // Closed first, because the changed parameters take effect only at the next connect.
    DB_Anexos->Close();
    TDatabase* principal = TDatabase::FindDatabase("Data_Base");
    // The login is copied from the main connection, which is why the prompt could be switched off.
    // Without a main connection the values are blank and the connect fails.
    for (const char* p : {"SERVER NAME", "DEFAULT COMPANY", "USER NAME", "PASSWORD"})
        DB_Anexos->Params.SetValues(p, principal ? principal->Params.Values(p) : "");
    DB_Anexos->Params.SetValues("BLOB SIZE", std::to_string(buffer));
    DB_Anexos->Params.SetValues("BLOBS TO CACHE", std::to_string(buffer));
    // The destructor closes the connection and blanks the copied password on each way out of the
    // method, including the early return and an exception while opening or reading.
    struct Desliga {
        TDatabase* db;
        ~Desliga() {
            db->Close();
            db->Params.SetValues("PASSWORD", "");
        }
    } desliga{DB_Anexos};
    DB_Anexos->Open();
    // Declared after desliga, so it is destroyed before it: the query is released while its
    // connection is still open.
    std::unique_ptr<TQuery, TComponentFree> a(Create<TQuery>(nullptr));
    a->DatabaseName = "Data_Anexos";
    a->SQL.SetText("SELECT NOME_ARQUIVO, ARQUIVO FROM KODRU_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :ID_TITULO_PAGAR_ANEXOS");
    a->ParamByName("ID_TITULO_PAGAR_ANEXOS")->SetValue(Q_TituloPagarAnexos->FieldByName("ID_TITULO_PAGAR_ANEXOS")->Value());
    a->Open();
    // The row may have been deleted by someone else since the grid was loaded; there is then
    // nothing to open.
    if (a->IsEmpty()) return;
    try {
        AbreArquivoAnexo(a->Fields[0]->AsString(), a->Fields[1]->Value().AsBytes());
    } catch (...) {
        // Saving or opening the copy is best effort, as the shell's own refusal is.
    }
}
