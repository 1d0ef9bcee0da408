/*
 * Lists in one grid the files attached to an inbound invoice and to the titles related to it, and
 * opens the one whose name is clicked. The constructor builds the query but leaves it closed:
 * SEQUENCIAL_NOTA_ENTRADA has to be set before it is opened. The list carries no file content; a
 * click fetches that by TIPO and ID_ANEXO.
 */
#include "src/payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"

#include "src/payables/AnexosTemporarios.h"
#include "src/payables/TituloPagarSql.h"

TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada* F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada = nullptr;

namespace {
// Shared by three branches of the UNION ALL, so its seven columns must keep the number, order and
// types of the invoice branch. It stops after the join to T so that each branch can add its own
// JOIN and WHERE.
const char* const kAnexoTitulo =
    " SELECT 'T' TIPO, 'Título' || ' - ' || T.NUMERO_TITULO ORIGEM, A.DESCRICAO, A.NOME_ARQUIVO,"
    " NULL ID_NOTA_ENTRADA_ANEXOS, :SEQUENCIAL_NOTA_ENTRADA SEQUENCIAL_NOTA_ENTRADA,"
    " A.ID_TITULO_PAGAR_ANEXOS ID_ANEXO FROM KODRU_FIN.TITULO_PAGAR_ANEXOS A"
    " JOIN KODRU_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR";
}

TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(TComponent* AOwner)
    : TF_Single_Form(AOwner) {
    SetName("F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada");
    SetCaption("Titulo Pagar Detalhe Anexos Nota Entrada");
    // UNION ALL does not remove duplicates. The branch for titles linked directly therefore skips
    // invoices that have due-date rows and titles that pay a settlement, which the two later
    // branches look for.
    Q_NotaEntradaAnexos = vs::payables::NovaConsulta(
        this, "Q_NotaEntradaAnexos",
        std::string("SELECT 'N' TIPO, 'Nota Entrada' ORIGEM, N.DESCRICAO, N.NOME_ARQUIVO, N.ID_NOTA_ENTRADA_ANEXOS,"
                    " N.SEQUENCIAL_NOTA_ENTRADA, N.ID_NOTA_ENTRADA_ANEXOS ID_ANEXO FROM KODRU_MAT.NOTA_ENTRADA_ANEXOS N"
                    " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA UNION ALL") +
            kAnexoTitulo +
            " WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.VENCIMENTOS_NOTA V"
            " WHERE V.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA) AND NOT EXISTS (SELECT 1 FROM"
            " KODRU_PEC.ACERTO_FORMA_PAGAMENTO F WHERE F.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) UNION ALL" +
            kAnexoTitulo +
            " JOIN KODRU_MAT.VENCIMENTOS_NOTA V ON V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"
            " WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA UNION ALL" +
            kAnexoTitulo +
            " JOIN KODRU_PEC.ACERTO_FORMA_PAGAMENTO F ON F.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"
            " JOIN KODRU_PEC.ACERTO AC ON AC.ID_ACERTO = F.ID_ACERTO"
            " JOIN KODRU_PEC.ACERTO_NOTA_FISCAL NF ON NF.ID_ACERTO = AC.ID_ACERTO"
            " WHERE NF.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA");
    DS_NotaEntradaAnexos = NovoComponente<TDataSource>(this, nullptr, "DS_NotaEntradaAnexos");
    DS_NotaEntradaAnexos->SetDataSet(Q_NotaEntradaAnexos);
    cxGridAnexos = NovoComponente<TDBGrid>(this, this, "cxGridAnexos");
    cxGridAnexos->SetDataSource(DS_NotaEntradaAnexos);
    cxGridAnexos->SetReadOnly(true);
    const std::pair<const char*, const char*> colunas[] = {
        {"ORIGEM", "Origem"}, {"DESCRICAO", "Descrição"}, {"NOME_ARQUIVO", "Arquivo"}};
    for (const auto& [campo, titulo] : colunas) {
        TColumn* c = cxGridAnexos->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }
    cxGridAnexos->OnCellClick = [this](TColumn* c) {
        // Clicks on the origin and description columns do nothing.
        if (c && c->FieldName() == "NOME_ARQUIVO") AbreArquivo();
    };
}

void TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::AbreArquivo() {
    if (!Q_NotaEntradaAnexos->Active() || Q_NotaEntradaAnexos->IsEmpty()) return;
    // ID_ANEXO comes from two tables, so the same number may exist in both; TIPO picks the right
    // one, 'N' for the invoice's table and anything else for the title's.
    bool nota = Q_NotaEntradaAnexos->FieldByName("TIPO")->AsString() == "N";
    std::unique_ptr<TQuery, TComponentFree> a(Create<TQuery>(nullptr));
    a->DatabaseName = "Data_Base";
    a->SQL.SetText(nota ? "SELECT NOME_ARQUIVO, ARQUIVO FROM KODRU_MAT.NOTA_ENTRADA_ANEXOS WHERE ID_NOTA_ENTRADA_ANEXOS = :ID"
                        : "SELECT NOME_ARQUIVO, ARQUIVO FROM KODRU_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :ID");
    a->ParamByName("ID")->SetValue(Q_NotaEntradaAnexos->FieldByName("ID_ANEXO")->Value());
    a->Open();
    // The row may have been deleted since the list was opened; then nothing opens.
    if (a->IsEmpty()) return;
    // Fields are read by position: 0 is the name and 1 the content, in both SELECTs.
    vs::payables::AbreArquivoAnexo(a->Fields[0]->AsString(), a->Fields[1]->Value().AsBytes());
}
