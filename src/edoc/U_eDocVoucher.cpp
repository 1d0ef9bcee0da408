/*
 * Finds the credit returns behind one NF-e and prints a voucher for each. The constructor builds
 * the query and a report over it, Abrir binds the note and opens the rows, and Visualizar previews
 * the report, so Abrir has to come first and its result tells whether there is anything to show.
 */
#include "src/edoc/U_eDocVoucher.h"

#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"
#include "src/edoc/U_eDocLogotipo.h"
#include "src/edoc/U_eDocMontaRelatorio.h"

namespace {

// The outbound note is left-joined, so a return without one still gets its voucher, with those two
// fields null. A null voucher_utilizado counts as not used.
const char* kSqlVoucher =
    "SELECT b.id_boletim_ocorrencia_dev, ne.nota_entrada, ne.serie serie_entrada, ns.nota_saida, ns.serie serie_saida, "
    "ne.valor_total "
    "FROM kodru_nfe.nota_fiscal n "
    "JOIN kodru_mat.nota_entrada ne ON ne.sequencial_nota_entrada = n.sequencial_nota "
    "JOIN kodru_ven.boletim_ocorrencia_dev b ON b.sequencial_nota_entrada = ne.sequencial_nota_entrada "
    "LEFT JOIN kodru_mat.nota_saida ns ON ns.sequencial_nota_saida = b.sequencial_nota_saida "
    "WHERE n.id_nota_fiscal = :ID_NOTAFISCAL AND b.opcao_devolucao = 'C' AND NVL(ne.voucher_utilizado, 0) = 0 "
    "ORDER BY b.id_boletim_ocorrencia_dev";

}  // namespace

TVoucherDevolucao::TVoucherDevolucao(TComponent* AOwner) : TComponent(AOwner) {
    SetName("VoucherDevolucao");
    QVoucher = new TQuery(this);
    QVoucher->SetName("QVoucher");
    QVoucher->DatabaseName = "Data_Base";
    QVoucher->SQL.SetText(kSqlVoucher);

    ppVoucher = new TBandReport(this);
    ppVoucher->SetName("ppVoucher");
    ppVoucher->SetPrintIfEmpty(false);
    ppVoucher->SetPaperSize(127, 297);
    ppVoucher->SetDataSet(QVoucher);
    TMontaRelatorio m{this, ppVoucher, QVoucher, "Voucher"};
    m.Altura = 17;
    m.CamposAjustados = true;
    m.NomeCampo = TMontaRelatorio::ncNumero;
    TReportBand* det = m.Banda(rbDetail, "ppDetailBandVoucher", 200);
    TReportImage* logo = m.Imagem(det, "ppImageVoucher", 0, 0, 90, 60);
    // Puts a caption and its field side by side on one y. The calls below step by 18, just over
    // the Altura of 17, and start at 70, under the 60 high logo.
    auto linha = [&](const std::string& titulo, const std::string& coluna, int y) {
        m.Rotulo(det, titulo, 0, y, 160);
        m.Campo(det, coluna, 165, y, 200);
    };
    m.Rotulo(det, "ppLabelVoucherTitulo", "VOUCHER", 100, 0, 200);
    linha("Número Nota Entrada:", "NOTA_ENTRADA", 70);
    linha("Série:", "SERIE_ENTRADA", 88);
    linha("Cupom:", "NOTA_SAIDA", 106);
    linha("Série:", "SERIE_SAIDA", 124);
    linha("Número Voucher:", "ID_BOLETIM_OCORRENCIA_DEV", 142);
    // The pointer is captured by value because the handler runs long after this local variable is
    // gone.
    ppVoucher->BeforePrint = [logo](TBandReport*, bool&) { CarregaLogotipo(logo); };
}

bool TVoucherDevolucao::Abrir(const Variant& IdNotaFiscal) {
    QVoucher->Close();
    QVoucher->ParamByName("ID_NOTAFISCAL")->SetValue(IdNotaFiscal);
    QVoucher->Open();
    return !QVoucher->IsEmpty();
}

// Without an owner the component itself is passed in its place.
void TVoucherDevolucao::Visualizar() { ExecutaPreview(Owner() ? Owner() : this, *ppVoucher); }
