#include "src/edoc/U_eDocImpressaoConferenciaNFSe.h"

#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"
#include "src/edoc/U_eDocImpressaoConferencia.h"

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

std::string Valor(TField* f) { return f->IsNull() ? std::string() : FormatFloat("#,0.00", f->AsFloat()); }

// The approximate taxes of a note: the company's rate over the total, else the note's own
// figure with its share of the total; nothing when neither is known.
std::string TributosAproximados(double total, TField* taxa, double tributos) {
    double perc = 0, valor = 0;
    if (!taxa->IsNull() && taxa->AsFloat() > 0) {
        perc = taxa->AsFloat();
        valor = total / 100 * perc;
    } else if (tributos > 0 && total > 0) {
        valor = tributos;
        perc = tributos / total * 100;
    } else {
        return std::string();
    }
    return FormatFloat("#,0.00", valor) + " (" + FormatFloat("0.00", perc) + "%) Fonte IBPT";
}

}  // namespace

TConferenciaNFSe::TConferenciaNFSe(TComponent* AOwner, TConferenciaNFe& nfe) : TComponent(AOwner), nfe_(nfe) {
    SetName("ConferenciaNFSe");
    Q_DanfeConferenciaNFSe = new TQuery(this);
    Q_DanfeConferenciaNFSe->SetName("Q_DanfeConferenciaNFSe");
    Q_DanfeConferenciaNFSe->DatabaseName = "Data_Base";
    Q_DanfeConferenciaNFSe->SQL.SetText(kSqlConferenciaNFSe);

    RelatorioNFSe = new TBandReport(this);
    RelatorioNFSe->SetName("RelatorioNFSe");
    RelatorioNFSe->SetPrintIfEmpty(false);
    int ordem = 0;
    auto banda = [&](TReportBandType tipo, const std::string& nome, int altura) {
        auto* b = new TReportBand(this);
        b->SetName(nome);
        b->SetBandType(tipo);
        b->SetParent(RelatorioNFSe);
        b->SetHeight(altura);
        return b;
    };
    auto rotulo = [&](TReportBand* b, const std::string& nome, const std::string& texto, int x, int y, int w) {
        auto* l = new TReportLabel(this);
        l->SetName(nome);
        l->SetParent(b);
        l->SetCaption(texto);
        l->SetBounds(x, y, w, 17);
        return l;
    };
    auto campo = [&](TReportBand* b, TDataSet* d, const std::string& coluna, int x, int y, int w,
                     TAlignment a = taLeftJustify) {
        auto* t = new TReportDBText(this);
        t->SetName("ppDBNFSe" + std::to_string(++ordem));
        t->SetParent(b);
        t->SetDataSet(d);
        t->SetDataField(coluna);
        t->SetBounds(x, y, w, 17);
        t->SetAlignment(a);
        t->SetAutoSize(false);
        return t;
    };
    auto valor = [&](TReportBand* b, TDataSet* d, const std::string& coluna, int x, int y, int w) {
        TReportDBText* t = campo(b, d, coluna, x, y, w, taRightJustify);
        t->OnPrint = [d, coluna](TReportPrintable*, std::string& v) { v = Valor(d->FieldByName(coluna)); };
        return t;
    };

    TDataSet* h = Q_DanfeConferenciaNFSe;
    TReportBand* cab = banda(rbGroupHeader, "ppGroupHeaderBand9", 420);
    cab->GroupExpression = [this] { return Q_DanfeConferenciaNFSe->FieldByName("ID_NOTA_FISCAL")->AsString(); };
    cab->SetForceNewPage(true);
    auto* logo = new TReportImage(this);
    logo->SetName("ppImage5");
    logo->SetParent(cab);
    logo->SetBounds(0, 0, 90, 60);
    campo(cab, h, "PREFEITURA", 100, 0, 450);
    rotulo(cab, "ppLabelNFSeTitulo", "NOTA FISCAL DE SERVIÇOS ELETRÔNICA - NFS-e", 100, 18, 450);
    campo(cab, h, "ENDERECO_EMPRESA", 100, 36, 450);
    rotulo(cab, "ppLabelConferencia", "Documento para Conferência", 560, 0, 170);
    rotulo(cab, "ppLabelRPS", "Número RPS", 560, 18, 80);
    campo(cab, h, "NUMERO_DOCUMENTO", 645, 18, 85);
    rotulo(cab, "ppLabelNumeroNFSe", "Número NFS-e", 560, 36, 80);
    campo(cab, h, "SERIE", 645, 36, 85);
    rotulo(cab, "ppLabelEmissao", "Emissão", 560, 54, 80);
    campo(cab, h, "DATA_EMISSAO", 645, 54, 85);
    rotulo(cab, "ppLabelChave", "Chave", 0, 72, 50);
    campo(cab, h, "CHAVE_ACESSO", 55, 72, 450);
    rotulo(cab, "ppLabelPrestador", "PRESTADOR DE SERVIÇOS", 0, 96, 300);
    campo(cab, h, "NOME_EMIT", 0, 114, 400);
    campo(cab, h, "ENDERECO_EMIT", 0, 132, 400);
    campo(cab, h, "MUNICIPIO_EMIT", 0, 150, 400);
    campo(cab, h, "FONE_EMIT", 410, 114, 320);
    campo(cab, h, "IE_EMIT", 410, 132, 320);
    campo(cab, h, "EMAIL_EMIT", 410, 150, 320);
    campo(cab, h, "CNPJ_EMIT", 0, 168, 300);
    campo(cab, h, "INSCRICAO_MUNICIPAL", 310, 168, 200);
    campo(cab, h, "CODIGO_ATIVIDADE", 520, 168, 210);
    campo(cab, h, "NATUREZA_OPERACAO", 0, 186, 400);
    rotulo(cab, "ppLabelTomador", "TOMADOR DE SERVIÇOS", 0, 210, 300);
    campo(cab, h, "NOME_DEST", 0, 228, 400);
    campo(cab, h, "CNPJ_CPF_DEST", 410, 228, 160);
    campo(cab, h, "INSCRICAO_ESTADUAL_DEST", 580, 228, 150);
    campo(cab, h, "ENDERECO_DEST", 0, 246, 300);
    campo(cab, h, "BAIRRO_DEST", 310, 246, 150);
    campo(cab, h, "CEP_DEST", 470, 246, 90);
    campo(cab, h, "MUNICIPIO_DEST", 0, 264, 250);
    campo(cab, h, "UF_DEST", 260, 264, 30);
    campo(cab, h, "FONE_DEST", 300, 264, 150);
    rotulo(cab, "ppLabelFaturas", "FATURAS", 0, 288, 200);
    auto* faturas = rotulo(cab, "ppLabelParcelasNFSe", "", 0, 306, 730);
    faturas->SetAutoSize(false);
    rotulo(cab, "ppLabelServicos", "DISCRIMINAÇÃO DOS SERVIÇOS", 0, 332, 300);
    const std::pair<const char*, int> colunas[] = {{"Descrição", 0}, {"Qtde", 400}, {"Un", 480}, {"Vl. Unit.", 520}, {"Vl. Total", 620}};
    for (const auto& [titulo, pos] : colunas) rotulo(cab, std::string("ppLabelServico") + std::to_string(pos), titulo, pos, 350, 90);
    cab->BeforePrint = [this, faturas](TReportBand*, bool&) {
        // the invoices of the note
        TQuery* fat = nfe_.Q_DanfeConferenciaFatura;
        fat->Close();
        fat->ParamByName("id_nota_fiscal")->SetValue(Q_DanfeConferenciaNFSe->FieldByName("ID_NOTA_FISCAL")->Value());
        fat->Open();
        std::string parcelas;
        for (fat->First(); !fat->Eof(); fat->Next()) {
            TField* venc = fat->FieldByName("DVENC");
            parcelas += (parcelas.empty() ? "" : "   ") + fat->FieldByName("NDUP")->AsString() + " " +
                        Valor(fat->FieldByName("VDUP")) + " " +
                        (venc->IsNull() ? std::string() : FormatDateTime("dd/mm/yyyy", venc->AsDateTime()));
        }
        faturas->SetCaption(parcelas);
        grupo_();
    };

    TReportBand* det = banda(rbDetail, "ppDetailBand19", 20);
    TDataSet* i = nfe_.Q_DanfeConferenciaItem;
    campo(det, i, "DESCRICAO", 0, 0, 395);
    auto* qtde = campo(det, i, "QUANTIDADE", 400, 0, 75, taRightJustify);
    qtde->OnPrint = [i](TReportPrintable*, std::string& v) { v = FormatFloat("#,0.0000", i->FieldByName("QUANTIDADE")->AsFloat()); };
    campo(det, i, "UNIDADE", 480, 0, 35);
    valor(det, i, "VALOR_UNITARIO", 520, 0, 95);
    valor(det, i, "TOTAL_ITEM", 620, 0, 110);
    det->BeforePrint = [this](TReportBand*, bool& imprime) { imprime = itemPendente_; };

    // the note's closing lines, taken when its group starts (the footer prints after the cursor moved on)
    TReportBand* rod = banda(rbGroupFooter, "ppGroupFooterBand9", 80);
    cab->SetFooterBand(rod);
    rotulo(rod, "ppLabelTributos", "Valor aproximado dos tributos:", 0, 4, 200);
    auto* tributos = rotulo(rod, "ppLabelTributosValor", "", 205, 4, 400);
    rotulo(rod, "ppLabelValorLiquido", "VALOR LÍQUIDO DA NOTA", 0, 26, 200);
    auto* liquido = rotulo(rod, "ppLabelValorLiquidoValor", "", 205, 26, 120);
    auto* extenso = rotulo(rod, "ppLabelExtenso", "", 0, 48, 730);
    for (TReportLabel* l : {tributos, liquido, extenso}) l->SetAutoSize(false);
    grupo_ = [this, tributos, liquido, extenso] {
        TDataSet* d = Q_DanfeConferenciaNFSe;
        tributos->SetCaption(TributosAproximados(d->FieldByName("VALOR_TOTAL_NOTA")->AsFloat(),
                                                 d->FieldByName("PERC_TRIBUTOS_APROX_NFSE"),
                                                 d->FieldByName("VALOR_TRIBUTOS")->AsFloat()));
        liquido->SetCaption(Valor(d->FieldByName("VALOR_TOTAL_NOTA")));
        extenso->SetCaption(d->FieldByName("VALOR_EXTENSO")->AsString());
    };

    RelatorioNFSe->OnNeedData = [this](TBandReport*, bool& mais) {
        mais = proximo(inicio_);
        inicio_ = false;
    };
    RelatorioNFSe->BeforePrint = [this, logo, carregado = false](TBandReport*, bool&) mutable {
        // the company's logo once; a logo that cannot be read is left out
        if (!carregado && logo->Visible()) {
            carregado = true;
            try {
                logo->SetPicture(LogotipoEmpresa());
            } catch (const std::exception&) {
            }
        }
        Q_DanfeConferenciaNFSe->First();
        inicio_ = true;
        itemPendente_ = false;
    };
}

bool TConferenciaNFSe::proximo(bool primeiro) {
    return ProximaNotaComItens(Q_DanfeConferenciaNFSe, nfe_.Q_DanfeConferenciaItem, primeiro, itemPendente_);
}

bool TConferenciaNFSe::Abrir() {
    Q_DanfeConferenciaNFSe->Close();
    Q_DanfeConferenciaNFSe->Open();
    return !Q_DanfeConferenciaNFSe->IsEmpty();
}

void TConferenciaNFSe::Imprimir(bool Visualizar) {
    if (Visualizar)
        ExecutaPreview(Owner() ? Owner() : this, *RelatorioNFSe);
    else
        RelatorioNFSe->Print(false);
}
