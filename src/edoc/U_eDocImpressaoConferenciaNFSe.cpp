/*
 * Lays out and prints the conference copy of service notes. The constructor builds the whole
 * report once in code: a header group per note, a band for the service lines and a footer with
 * taxes and total. Abrir loads the notes and Imprimir runs the report, whose events work on two
 * cursors: the note query owned here and the line query borrowed from nfe_. Requests for data go
 * through proximo, while inicio_ and itemPendente_ carry the state between them. Abrir has to come
 * before Imprimir, because printing begins by moving the note query to its first row.
 */
#include "src/edoc/U_eDocImpressaoConferenciaNFSe.h"

#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"
#include "src/edoc/U_eDocImpressaoConferencia.h"
#include "src/edoc/U_eDocLogotipo.h"
#include "src/edoc/U_eDocMontaRelatorio.h"

namespace {

// One row per service note of list 5 (a note without service lines is no NFS-e). The header
// names the city hall of the company's own city and the company's own data; the approximate
// taxes use the company's rate, else the note's own figure.
const char* kSqlConferenciaNFSe =
    "SELECT n.id_nota_fiscal, f.situacao, n.chave_acesso, n.numero_documento, n.serie, "
    "SUBSTR(n.data_emissaoh, 9, 2) || '/' || SUBSTR(n.data_emissaoh, 6, 2) || '/' || SUBSTR(n.data_emissaoh, 1, 4) "
    "data_emissao, "
    "'PREFEITURA MUNICIPAL DE ' || UPPER(e.cidade) prefeitura, "
    "e.endereco || ', ' || e.numero || ' - ' || e.bairro || ' - ' || e.cidade || ' - ' || e.uf || ' - CEP ' || e.cep "
    "endereco_empresa, "
    "NVL(e.razao_social, n.nome_emit) nome_emit, n.fantasia_emit, "
    "n.logradouro_emit || ', ' || n.numero_emit || ' - ' || n.bairro_emit endereco_emit, "
    "n.municipio_emit || ' - ' || n.cep_emit municipio_emit, "
    "'Telefone: ' || n.fone_emit fone_emit, 'Inscr. Estadual/RG: ' || n.ie_emit ie_emit, "
    "'Email: ' || e.email_financeiro email_emit, 'CNPJ/CPF: ' || KODRU.FORMATA_CNPJ(n.cnpj_emit) cnpj_emit, "
    "'Incrição Municipal: ' || NVL(p.inscricao_municipal, e.inscricao_municipal) inscricao_municipal, "
    "'Código Atividade: ' || (SELECT MAX(s.codigo_atividade_servico) FROM kodru_nfe.item_nota i, "
    "  kodru_mat.item_nota_servico ins, kodru_mat.nota_saida s WHERE i.id_nota_fiscal = n.id_nota_fiscal "
    "  AND ins.id_item_nota = i.id_item_nota AND s.sequencial_nota_saida = ins.sequencial_nota_saida) codigo_atividade, "
    "'Código: ' || n.natureza_operacao natureza_operacao, "
    "n.nome_dest, KODRU.FORMATA_CNPJ(n.cnpj_cpf_dest) cnpj_cpf_dest, n.inscricao_estadual_dest, "
    "n.logradouro_dest || ',' || n.numero_dest endereco_dest, n.bairro_dest, n.cep_dest, n.municipio_dest, "
    "n.fone_dest, n.uf_dest, NVL(n.valor_total_nota, 0) valor_total_nota, NVL(n.valor_total_tributos, 0) valor_tributos, "
    "p.perc_tributos_aprox_nfse, KODRU.EXTENSO(NVL(n.valor_total_nota, 0)) valor_extenso "
    "FROM kodru_nfe.vw_nfe2 n "
    "JOIN kodru_nfe.nota_fiscal f ON f.id_nota_fiscal = n.id_nota_fiscal "
    "LEFT JOIN kodru_fis.empresa e ON e.codigo_empresa = n.codigo_empresa "
    "LEFT JOIN kodru_nfe.parametros p ON p.codigo_empresa = n.codigo_empresa "
    "WHERE n.id_nota_fiscal IN (SELECT numero FROM kodru.clausula_in WHERE chave = 5) "
    "AND EXISTS (SELECT 1 FROM kodru_nfe.item_nota i, kodru_mat.item_nota_servico ins "
    "  WHERE i.id_nota_fiscal = n.id_nota_fiscal AND ins.id_item_nota = i.id_item_nota) "
    "ORDER BY n.id_nota_fiscal";

// A null becomes an empty text, so an unknown amount prints blank instead of as zero.
std::string Valor(TField* f) { return f->IsNull() ? std::string() : FormatFloat("#,0.00", f->AsFloat()); }

// The approximate taxes of a note: the company's rate over the total, else the note's own
// figure with its share of the total; nothing when neither is known.
std::string TributosAproximados(double total, TField* taxa, double tributos) {
    // With a total of 1000 and a rate of 13.45, valor is 1000 / 100 * 13.45 = 134.50 and perc
    // stays 13.45. A rate of zero counts as no rate.
    double perc = 0, valor = 0;
    if (!taxa->IsNull() && taxa->AsFloat() > 0) {
        perc = taxa->AsFloat();
        valor = total / 100 * perc;
    } else if (tributos > 0 && total > 0) {
        // Here the share is worked back from the amount: 50 of taxes on a total of 400 gives
        // 12.50%. The test on the total also keeps the division away from zero.
        valor = tributos;
        perc = tributos / total * 100;
    } else {
        return std::string();
    }
    return FormatFloat("#,0.00", valor) + " (" + FormatFloat("0.00", perc) + "%) Fonte IBPT";
}

}  // namespace

// nfe is held by reference and its invoice and line queries are read while printing, so it must
// outlive this object.
TConferenciaNFSe::TConferenciaNFSe(TComponent* AOwner, TConferenciaNFe& nfe) : TComponent(AOwner), nfe_(nfe) {
    SetName("ConferenciaNFSe");
    Q_DanfeConferenciaNFSe = new TQuery(this);
    Q_DanfeConferenciaNFSe->SetName("Q_DanfeConferenciaNFSe");
    Q_DanfeConferenciaNFSe->DatabaseName = "Data_Base";
    Q_DanfeConferenciaNFSe->SQL.SetText(kSqlConferenciaNFSe);

    RelatorioNFSe = new TBandReport(this);
    RelatorioNFSe->SetName("RelatorioNFSe");
    RelatorioNFSe->SetPrintIfEmpty(false);
    TMontaRelatorio m{this, RelatorioNFSe, Q_DanfeConferenciaNFSe, "NFSe"};
    m.Altura = 17;
    m.NomeCampo = TMontaRelatorio::ncNumero;

    TReportBand* cab = m.Banda(rbGroupHeader, "ppGroupHeaderBand9", 420);
    // The key is the note's id, which stays the same while the line cursor moves, so all lines of
    // a note fall in one group. The query's ORDER BY keeps the ids in sequence.
    cab->GroupExpression = [this] { return Q_DanfeConferenciaNFSe->FieldByName("ID_NOTA_FISCAL")->AsString(); };
    cab->SetForceNewPage(true);
    TReportImage* logo = m.Imagem(cab, "ppImage5", 0, 0, 90, 60);
    m.Campo(cab, "PREFEITURA", 100, 0, 450);
    m.Rotulo(cab, "ppLabelNFSeTitulo", "NOTA FISCAL DE SERVIÇOS ELETRÔNICA - NFS-e", 100, 18, 450);
    m.Campo(cab, "ENDERECO_EMPRESA", 100, 36, 450);
    m.Rotulo(cab, "ppLabelConferencia", "Documento para Conferência", 560, 0, 170);
    m.Rotulo(cab, "ppLabelRPS", "Número RPS", 560, 18, 80);
    m.Campo(cab, "NUMERO_DOCUMENTO", 645, 18, 85);
    m.Rotulo(cab, "ppLabelNumeroNFSe", "Número NFS-e", 560, 36, 80);
    m.Campo(cab, "SERIE", 645, 36, 85);
    m.Rotulo(cab, "ppLabelEmissao", "Emissão", 560, 54, 80);
    m.Campo(cab, "DATA_EMISSAO", 645, 54, 85);
    m.Rotulo(cab, "ppLabelChave", "Chave", 0, 72, 50);
    m.Campo(cab, "CHAVE_ACESSO", 55, 72, 450);
    m.Rotulo(cab, "ppLabelPrestador", "PRESTADOR DE SERVIÇOS", 0, 96, 300);
    m.Campo(cab, "NOME_EMIT", 0, 114, 400);
    m.Campo(cab, "ENDERECO_EMIT", 0, 132, 400);
    m.Campo(cab, "MUNICIPIO_EMIT", 0, 150, 400);
    m.Campo(cab, "FONE_EMIT", 410, 114, 320);
    m.Campo(cab, "IE_EMIT", 410, 132, 320);
    m.Campo(cab, "EMAIL_EMIT", 410, 150, 320);
    m.Campo(cab, "CNPJ_EMIT", 0, 168, 300);
    m.Campo(cab, "INSCRICAO_MUNICIPAL", 310, 168, 200);
    m.Campo(cab, "CODIGO_ATIVIDADE", 520, 168, 210);
    m.Campo(cab, "NATUREZA_OPERACAO", 0, 186, 400);
    m.Rotulo(cab, "ppLabelTomador", "TOMADOR DE SERVIÇOS", 0, 210, 300);
    m.Campo(cab, "NOME_DEST", 0, 228, 400);
    m.Campo(cab, "CNPJ_CPF_DEST", 410, 228, 160);
    m.Campo(cab, "INSCRICAO_ESTADUAL_DEST", 580, 228, 150);
    m.Campo(cab, "ENDERECO_DEST", 0, 246, 300);
    m.Campo(cab, "BAIRRO_DEST", 310, 246, 150);
    m.Campo(cab, "CEP_DEST", 470, 246, 90);
    m.Campo(cab, "MUNICIPIO_DEST", 0, 264, 250);
    m.Campo(cab, "UF_DEST", 260, 264, 30);
    m.Campo(cab, "FONE_DEST", 300, 264, 150);
    m.Rotulo(cab, "ppLabelFaturas", "FATURAS", 0, 288, 200);
    // Created empty and filled in the header's BeforePrint; with auto size off it keeps its full
    // width of 730 whatever the text.
    auto* faturas = m.Rotulo(cab, "ppLabelParcelasNFSe", "", 0, 306, 730);
    faturas->SetAutoSize(false);
    m.Rotulo(cab, "ppLabelServicos", "DISCRIMINAÇÃO DOS SERVIÇOS", 0, 332, 300);
    const std::pair<const char*, int> colunas[] = {{"Descrição", 0}, {"Qtde", 400}, {"Un", 480}, {"Vl. Unit.", 520}, {"Vl. Total", 620}};
    // The position doubles as the end of the component name (ppLabelServico400), so two titles may
    // not share one. The positions repeat those of the detail fields below; move both together.
    for (const auto& [titulo, pos] : colunas) m.Rotulo(cab, std::string("ppLabelServico") + std::to_string(pos), titulo, pos, 350, 90);
    // Runs as each note's header is about to print, while the note query still stands on that
    // note. Both the invoices and the footer texts are taken at this moment.
    cab->BeforePrint = [this, faturas](TReportBand*, bool&) {
        // the invoices of the note
        TQuery* fat = nfe_.Q_DanfeConferenciaFatura;
        // The invoice query belongs to the NF-e conference and may still hold another note's rows,
        // so it is closed before the parameter changes.
        fat->Close();
        fat->ParamByName("id_nota_fiscal")->SetValue(Q_DanfeConferenciaNFSe->FieldByName("ID_NOTA_FISCAL")->Value());
        fat->Open();
        std::string parcelas;
        // Each invoice adds number, amount and due date, with three spaces between invoices: two
        // of 500.00 give "1 500.00 dd/mm/yyyy   2 500.00 dd/mm/yyyy". A null due date leaves only
        // the date out.
        for (fat->First(); !fat->Eof(); fat->Next()) {
            TField* venc = fat->FieldByName("DVENC");
            parcelas += (parcelas.empty() ? "" : "   ") + fat->FieldByName("NDUP")->AsString() + " " +
                        Valor(fat->FieldByName("VDUP")) + " " +
                        (venc->IsNull() ? std::string() : FormatDateTime("dd/mm/yyyy", venc->AsDateTime()));
        }
        // Set even when the note has no invoices, which clears the text of the note before it.
        faturas->SetCaption(parcelas);
        grupo_();
    };

    TReportBand* det = m.Banda(rbDetail, "ppDetailBand19", 20);
    // From here on the builder works on the line query instead of the note query, so the header
    // fields have to be created above this point and the line fields below it.
    TDataSet* i = m.Dados = nfe_.Q_DanfeConferenciaItem;
    m.Campo(det, "DESCRICAO", 0, 0, 395);
    auto* qtde = m.Campo(det, "QUANTIDADE", 400, 0, 75, taRightJustify);
    qtde->OnPrint = [i](TReportPrintable*, std::string& v) { v = FormatFloat("#,0.0000", i->FieldByName("QUANTIDADE")->AsFloat()); };
    m.Campo(det, "UNIDADE", 480, 0, 35);
    m.Valor(det, "VALOR_UNITARIO", 520, 0, 95);
    m.Valor(det, "TOTAL_ITEM", 620, 0, 110);
    // itemPendente_ is handed to ProximaNotaComItens on each step; while it is false the line band
    // is left out.
    det->BeforePrint = [this](TReportBand*, bool& imprime) { imprime = itemPendente_; };

    // the note's closing lines, taken when its group starts (the footer prints after the cursor moved on)
    TReportBand* rod = m.Banda(rbGroupFooter, "ppGroupFooterBand9", 80);
    cab->SetFooterBand(rod);
    m.Rotulo(rod, "ppLabelTributos", "Valor aproximado dos tributos:", 0, 4, 200);
    auto* tributos = m.Rotulo(rod, "ppLabelTributosValor", "", 205, 4, 400);
    m.Rotulo(rod, "ppLabelValorLiquido", "VALOR LÍQUIDO DA NOTA", 0, 26, 200);
    auto* liquido = m.Rotulo(rod, "ppLabelValorLiquidoValor", "", 205, 26, 120);
    auto* extenso = m.Rotulo(rod, "ppLabelExtenso", "", 0, 48, 730);
    for (TReportLabel* l : {tributos, liquido, extenso}) l->SetAutoSize(false);
    // Assigned after the header's BeforePrint was written but before the report can run. That
    // event calls grupo_ without testing it, and an empty std::function would throw.
    grupo_ = [this, tributos, liquido, extenso] {
        TDataSet* d = Q_DanfeConferenciaNFSe;
        tributos->SetCaption(TributosAproximados(d->FieldByName("VALOR_TOTAL_NOTA")->AsFloat(),
                                                 d->FieldByName("PERC_TRIBUTOS_APROX_NFSE"),
                                                 d->FieldByName("VALOR_TRIBUTOS")->AsFloat()));
        liquido->SetCaption(Valor(d->FieldByName("VALOR_TOTAL_NOTA")));
        extenso->SetCaption(d->FieldByName("VALOR_EXTENSO")->AsString());
    };

    // inicio_ is true only for the first request after BeforePrint, which lets proximo tell the
    // start of the run from a move to the next line or note.
    RelatorioNFSe->OnNeedData = [this](TBandReport*, bool& mais) {
        mais = proximo(inicio_);
        inicio_ = false;
    };
    // Puts cursor and flags back to the start on each run, so the same report object can be
    // previewed and then printed without a new Abrir.
    RelatorioNFSe->BeforePrint = [this, logo](TBandReport*, bool&) {
        CarregaLogotipo(logo);
        Q_DanfeConferenciaNFSe->First();
        inicio_ = true;
        itemPendente_ = false;
    };
}

// Passes both cursors to the shared stepping routine; its result tells the report whether there is
// more to print.
bool TConferenciaNFSe::proximo(bool primeiro) {
    return ProximaNotaComItens(Q_DanfeConferenciaNFSe, nfe_.Q_DanfeConferenciaItem, primeiro, itemPendente_);
}

// The close forces a new read: list 5 may have changed since the last call, and an open query
// would keep its old rows.
bool TConferenciaNFSe::Abrir() {
    Q_DanfeConferenciaNFSe->Close();
    Q_DanfeConferenciaNFSe->Open();
    return !Q_DanfeConferenciaNFSe->IsEmpty();
}

// Prints whatever Abrir last loaded. The preview is given this component's owner, or the component
// itself when it has none.
void TConferenciaNFSe::Imprimir(bool Visualizar) {
    if (Visualizar)
        ExecutaPreview(Owner() ? Owner() : this, *RelatorioNFSe);
    else
        RelatorioNFSe->Print(false);
}
