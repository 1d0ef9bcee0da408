/*
 * Builds the TX2 text of one service invoice into the note's line list, in one of two layouts
 * chosen by the city in the context. The SQL constants and helpers assemble one grouped query per
 * layout, whose column aliases follow that layout's field names. gerarNFSe drives the rest: it
 * reads the receivables text, binds it into the layout query, then adds the fields, printer and
 * e-mail lines between the opening and closing marks, and hands the finished note to gravarTX2NFe.
 * The Birigui layout also gets separate instalment and service blocks. The batch header and the
 * user's print preference are separate entry points that gerarNFSe does not call.
 */
#include "src/edoc/U_eDocTX2NFSe.h"

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/edoc/U_eDocTX2.h"
#include "src/edoc/U_eDocTX2NFe.h"
#include "src/core/U_Consulta.h"

namespace {

using vs::dados::QueryPtr;

using vs::dados::Consulta;

// The note with its outbound note, service items, company (and its city's IBGE code through
// the postal code), recipient entity and e-document parameters.
const char* kFromNota =
    " FROM kodru_nfe.nota_fiscal n, kodru_mat.nota_saida ns, kodru_nfe.item_nota i, kodru_mat.item_nota_servico s, "
    "kodru_fis.empresa e, kodru_fin.cep c, kodru_fin.cidade ci, kodru_ven.entidade en, kodru_nfe.parametros p "
    "WHERE n.id_nota_fiscal = :id_nota_fiscal AND ns.sequencial_nota_saida = n.sequencial_nota "
    "AND i.id_nota_fiscal = n.id_nota_fiscal AND s.id_item_nota = i.id_item_nota "
    "AND e.codigo_empresa = n.codigo_empresa AND c.cep(+) = e.cep AND ci.id_cidade(+) = c.codigo_cidade "
    "AND en.id_entidade(+) = n.id_entidade_dest AND p.codigo_empresa(+) = n.codigo_empresa ";

// The five withheld taxes summed over the service items; the layouts name them differently.
std::string Somas(const std::string& prefixo, const std::string& nomeIr) {
    // Rounding is per item, before the sum: two items with base 10.10 at 0.65 % give 0.07 each and
    // 0.14 in total, while rounding the sum would give 0.13. PIS and COFINS use their own bases,
    // the other three the item's total value. The income tax alias is passed whole because it does
    // not follow the prefix (ValorIr against Irrf). The text ends in a comma, so another column
    // must follow it.
    return "SUM(ROUND(i.base_calculo_pis * i.aliquota_percentual_pis / 100, 2)) " + prefixo + "Pis, "
           "SUM(ROUND(i.base_calculo_cofins * i.aliquota_percentual_cofins / 100, 2)) " + prefixo + "Cofins, "
           "SUM(ROUND(i.valor_total * s.csll / 100, 2)) " + prefixo + "Csll, "
           "SUM(ROUND(i.valor_total * s.irrf / 100, 2)) " + nomeIr + ", "
           "SUM(ROUND(i.valor_total * s.inss / 100, 2)) " + prefixo + "Inss, ";
}

// Shared by both layout queries. A column added to either select outside an aggregate must be
// listed here too, or Oracle rejects the statement. The environment code and the company's
// municipal registration are here because the CASE in kPrestador reads them.
const char* kGrupoNota =
    " GROUP BY n.id_nota_fiscal, n.numero_documento, n.serie, n.data_emissao, ci.codigo_municipio_ibge, n.nome_dest, "
    "n.logradouro_dest, n.numero_dest, n.municipio_dest, n.codigo_municipio_dest, n.uf_dest, n.pais_dest, n.telefone_dest, "
    "n.cep_dest, n.bairro_dest, n.cnpj_cpf_dest, n.inscricao_estadual_dest, n.tipo_dest, p.identificacao_ambiente_nfe, "
    "e.inscricao_municipal, e.razao_social, e.email_financeiro, ns.codigo_atividade_servico, en.inscricao_municipal, "
    "ns.observacoes_corpo";

// Environment code 2 replaces the company's municipal registration with a fixed one. The
// parameters row is outer-joined, so a company without one falls to the ELSE and keeps its own
// registration. The trailing blank lets each query append its own alias.
const char* kPrestador =
    "CASE WHEN p.identificacao_ambiente_nfe = 2 THEN '555555' ELSE e.inscricao_municipal END ";

// Q_TagsNFSe: the standard RPS; the last column is the note key and writes no line.
std::string SqlTagsNFSe() {
    // Grouping reduces the note to one row whatever its number of items. Quantities add up (2 and
    // 3 give 5), while the description, unit value and ISS rate are taken with MAX, so one value
    // of each stands for the whole note. The printing text and the note's observations share a
    // single column here.
    return std::string(
               "SELECT n.numero_documento NumeroRps, n.serie SerieRps, n.data_emissao DataEmissao, 6 TipoTributacao, "
               "ci.codigo_municipio_ibge CodigoCidadePrestacao, n.nome_dest RazaoSocialTomador, "
               "n.logradouro_dest EnderecoTomador, n.numero_dest NumeroTomador, n.municipio_dest DescricaoCidadeTomador, "
               "n.codigo_municipio_dest CodigoCidadeTomador, n.uf_dest UfTomador, n.pais_dest PaisTomador, "
               "n.telefone_dest TelefoneTomador, n.cep_dest CepTomador, n.bairro_dest BairroTomador, "
               "n.cnpj_cpf_dest CpfCnpjTomador, n.inscricao_estadual_dest InscricaoEstadualTomador, ") +
           kPrestador +
           "InscricaoMunicipalPrestador, e.razao_social razaoSocialPrestador, "
           "ns.codigo_atividade_servico CodigoTributacaoMunicipio, en.inscricao_municipal InscricaoMunicipalTomador, " +
           Somas("Valor", "ValorIr") +
           "SUM(i.quantidade) QuantidadeServicos, MAX(i.descricao) DiscriminacaoServico, "
           "MAX(s.valor_unitario) ValorUnitarioServico, MAX(s.aliquota_issqn_nfe) AliquotaISS, 2 IssRetido, "
           "n.id_nota_fiscal idIntegracao, :dados_impressao || '|Observacao=' || ns.observacoes_corpo dadosimpressao, "
           "n.id_nota_fiscal" +
           kFromNota + "AND UPPER(e.cidade) <> 'BIRIGUI'" + kGrupoNota;
}

// Q_TagsNFSeBirigui: the invoice block of the Birigui layout; the empty texts are Null and
// never become lines.
std::string SqlTagsNFSeBirigui() {
    // Holds only note-level data and tax totals; the services come from kSqlItensNFSeBirigui.
    // Observations have their own column, so the printing text is bound alone. The city condition
    // is the opposite of the one in SqlTagsNFSe, so a given company can get a row from one of the
    // two queries at most.
    return std::string(
               "SELECT n.numero_documento Numerort, n.serie codigoseriert, n.data_emissao DataEmissaoRT, 0 NumeroNfd, "
               "n.serie CodSerieDocumento, MAX(s.codigo_natureza_operacao) CodNaturezaOperacao, "
               "ci.codigo_municipio_ibge CodigoCidade, ") +
           kPrestador +
           "InscricaoMunicipalEmissor, n.data_emissao DataEmissao, n.nome_dest RazaoTomador, "
           "n.nome_dest NomeFantasiaTomador, n.logradouro_dest EnderecoTomador, n.numero_dest NumeroEnderecoTomador, "
           "n.municipio_dest CidadeTomador, n.uf_dest EstadoTomador, n.pais_dest PaisTomador, n.telefone_dest FoneTomador, "
           "n.telefone_dest FaxTomador, n.cep_dest CepTomador, n.bairro_dest BairroTomador, "
           "e.email_financeiro EmailTomador, n.tipo_dest tppessoa, n.cnpj_cpf_dest CpfCnpjTomador, "
           "n.inscricao_estadual_dest InscricaoEstadualTomador, en.inscricao_municipal InscricaoMunicipalTomador, "
           "ns.observacoes_corpo Observacao, '' RazaoTransportadora, '' CpfCnpjTransportadora, "
           "'' EnderecoTransportadora, " +
           Somas("", "Irrf") +
           "'' DescDeducoesConstrucao, 0 TotalDeducoesConstrucao, 'True' TributadoNoMunicipio, "
           ":DADOS_IMPRESSAO DADOSIMPRESSAO, n.id_nota_fiscal idIntegracao, n.id_nota_fiscal" +
           kFromNota + "AND UPPER(e.cidade) = 'BIRIGUI'" + kGrupoNota;
}

// Not grouped: each service item keeps its own quantity, unit value and rate, in item sequence
// order.
const char* kSqlItensNFSeBirigui =
    "SELECT i.quantidade Quantidade, i.descricao Descricao, ns.codigo_atividade_servico Codatividade, "
    "i.valor_unitario ValorUnitario, s.aliquota_issqn_nfe Aliquota, 'False' ImpostoRetido "
    "FROM kodru_nfe.nota_fiscal n, kodru_mat.nota_saida ns, kodru_nfe.item_nota i, kodru_mat.item_nota_servico s "
    "WHERE n.id_nota_fiscal = :id_nota_fiscal AND ns.sequencial_nota_saida = n.sequencial_nota "
    "AND i.id_nota_fiscal = n.id_nota_fiscal AND s.id_item_nota = i.id_item_nota "
    "ORDER BY s.sequencial_item_nota_servico";

// Q_DadosImpressaoNFSe: the invoice data of the note's receivable titles, one text; titles of
// clients with different addresses give several rows, the first of which is used.
const char* kSqlDadosImpressaoNFSe =
    "SELECT 'NumeroFatura=' || MAX(t.numero_titulo) || '|ValorTotalLiquido=' || SUM(NVL(t.valor, 0)) || "
    "'|DataVencimentoFatura=' || CASE WHEN COUNT(*) = 1 THEN TO_CHAR(MAX(t.data_vencimento)) ELSE 'Parcelado' END || "
    "'|PrestacaoServ=xxxxx' || '|ValorExtenso=' || TRIM(kodru.extenso(SUM(NVL(t.valor, 0)))) || "
    "'|EndCobranca=' || NVL(c.endereco_cobranca, c.endereco) dados_impressao "
    "FROM kodru_nfe.nota_fiscal n, kodru_mat.nota_saida ns, kodru_fin.relacionamento_titulo_receber r, "
    "kodru_fin.titulo_receber t, kodru_fin.cliente c "
    "WHERE n.id_nota_fiscal = :id_nota_fiscal AND ns.sequencial_nota_saida = n.sequencial_nota "
    "AND r.sequencial_nota_saida = ns.sequencial_nota_saida AND t.sequencial_titulo_receber = r.sequencial_titulo_receber "
    "AND c.codigo_cliente = t.codigo_cliente "
    "GROUP BY NVL(c.endereco_cobranca, c.endereco)";

// Q_FaturaNFSe: the note's receivable titles, each with the count of them.
const char* kSqlFaturaNFSe =
    "SELECT t.valor, t.numero_titulo, t.data_vencimento, COUNT(*) OVER () cont "
    "FROM kodru_nfe.nota_fiscal n, kodru_mat.nota_saida ns, kodru_fin.relacionamento_titulo_receber r, "
    "kodru_fin.titulo_receber t "
    "WHERE n.id_nota_fiscal = :id_nota_fiscal AND ns.sequencial_nota_saida = n.sequencial_nota "
    "AND r.sequencial_nota_saida = ns.sequencial_nota_saida AND t.sequencial_titulo_receber = r.sequencial_titulo_receber "
    "ORDER BY t.data_vencimento, t.numero_titulo";

// A missing column and a Null value both give an empty text, so callers cannot tell them apart.
std::string Txt(TDataSet& d, const char* campo) {
    TField* f = d.FindField(campo);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

}  // namespace

// The header has three lines for other cities and two for Birigui, which takes no padrao line.
std::string TGeradorTX2NFSe::cabecalhoLoteNFSe(const std::string& cidade) {
    TStringList l;
    l.Add("formato=tx2");
    if (!cidadeBirigui(cidade)) l.Add("padrao=TecnoNFSe");
    l.Add("nomecidade=" + cidade);
    return textoTX2(l);
}

bool TGeradorTX2NFSe::preferenciaImpressao(int& utiliza, std::string& impressora) {
    // The employee is matched by the database login. MAX keeps the subquery to one value when
    // several employees share a username; with no match it is Null and no preference row is found.
    QueryPtr q = Consulta(
        "SELECT u.utiliza_impressao_edoc, u.impressora FROM kodru.usuario_preferencias u "
        "WHERE u.id_entidade = (SELECT MAX(f.id_entidade) FROM kodru_rh.funcionario f WHERE UPPER(f.username) = TRIM(USER))");
    q->Open();
    // The output arguments are left untouched here, so the caller must rely on the return value or
    // set them beforehand.
    if (q->IsEmpty()) return false;
    utiliza = q->FieldByName("UTILIZA_IMPRESSAO_EDOC")->AsInteger();
    impressora = Txt(*q, "IMPRESSORA");
    return true;
}

void TGeradorTX2NFSe::incluirImpressoraNFSe(TNFe& nota) const {
    // Both layouts call this before SALVARRPS, which keeps the directive inside the RPS block.
    // Without a printer no line is written.
    if (!ctx_.impressora.empty()) nota.NFe.Add("IMPRESSORA=" + ctx_.impressora);
}

void TGeradorTX2NFSe::incluirEmailsNFSe(TNFe& nota) {
    std::string dest, numero, transp;
    TGeradorTX2NFe::buscarEmailsNFe(nota.id_nota, dest, numero, transp);
    // Address lists go out separated by semicolons: "a,b" becomes "a;b".
    dest = SubstituiTexto(dest, ",", ";");
    transp = SubstituiTexto(transp, ",", ";");
    const bool temDest = !Trim(dest).empty(), temTransp = !Trim(transp).empty();
    // With both lists filled, the carrier's goes in copy. With only one filled, that one takes the
    // recipient line, so a copy line never appears without a recipient.
    if (temDest && temTransp) {
        nota.NFe.Add("EmailDestinatario=" + dest);
        nota.NFe.Add("EmailCCo=" + transp);
    } else if (temDest || temTransp) {
        nota.NFe.Add("EmailDestinatario=" + (temDest ? dest : transp));
    }
    // Subject and body are written only when there is someone to send to.
    if (!temDest && !temTransp) return;
    nota.NFe.Add("Assunto=NOTA FISCAL DE SERVICO ELETRONICA : " + numero);
    nota.NFe.Add("Texto=Segue em anexo o XML e o PDF da Nota Fiscal de Serviço Eletrônica ");
}

void TGeradorTX2NFSe::gerarNFSe(TNFe& nota) {
    // Clearing first lets the same note be generated again without repeating lines.
    nota.NFe.Clear();
    nota.NFe.Add("INCLUIRRPS");
    // Read before the layout query because its result is bound there as a parameter. A note
    // without receivable titles gives an empty text.
    QueryPtr dados = Consulta(kSqlDadosImpressaoNFSe);
    dados->ParamByName("id_nota_fiscal")->SetAsInteger(nota.id_nota);
    dados->Open();
    const std::string impressao = dados->IsEmpty() ? std::string() : Txt(*dados, "DADOS_IMPRESSAO");
    if (!cidadeBirigui(ctx_.cidade)) {
        QueryPtr tags = Consulta(SqlTagsNFSe());
        // The standard query appends the observations to this text, so a note without titles gets
        // a blank followed by "|Observacao=" and the observations.
        tags->ParamByName("dados_impressao")->SetAsString(impressao.empty() ? std::string(" ") : impressao);
        tags->ParamByName("id_nota_fiscal")->SetAsInteger(nota.id_nota);
        tags->Open();
        if (!tags->IsEmpty()) escreverCamposTX2(nota.NFe, *tags);
        incluirImpressoraNFSe(nota);
        // In this layout the e-mail lines belong inside the RPS block, so they precede SALVARRPS;
        // the Birigui branch writes them last, after the service blocks.
        incluirEmailsNFSe(nota);
        nota.NFe.Add("SALVARRPS");
    } else {
        QueryPtr tags = Consulta(SqlTagsNFSeBirigui());
        tags->ParamByName("DADOS_IMPRESSAO")->SetAsString(impressao);
        tags->ParamByName("id_nota_fiscal")->SetAsInteger(nota.id_nota);
        tags->Open();
        if (!tags->IsEmpty()) escreverCamposTX2(nota.NFe, *tags);
        incluirImpressoraNFSe(nota);
        // The RPS block is closed before the instalment and service blocks, which follow it with
        // their own opening and closing marks.
        nota.NFe.Add("SALVARRPS");
        // CONT repeats the number of titles on every row, so the first row is enough to decide:
        // two titles give two blocks, a single title gives none.
        QueryPtr fatura = Consulta(kSqlFaturaNFSe);
        fatura->ParamByName("id_nota_fiscal")->SetAsInteger(nota.id_nota);
        fatura->Open();
        // One installment or none is no invoice block.
        if (!fatura->IsEmpty() && fatura->FieldByName("CONT")->AsInteger() > 1) {
            for (fatura->First(); !fatura->Eof(); fatura->Next()) {
                nota.NFe.Add("INCLUIRFATURA");
                nota.NFe.Add("NumFatura=" + Txt(*fatura, "NUMERO_TITULO"));
                nota.NFe.Add("VencimentoFatura=" + Txt(*fatura, "DATA_VENCIMENTO"));
                nota.NFe.Add("ValorFatura=" + Txt(*fatura, "VALOR"));
                nota.NFe.Add("SALVARFATURA");
            }
        }
        QueryPtr itens = Consulta(kSqlItensNFSeBirigui);
        itens->ParamByName("id_nota_fiscal")->SetAsInteger(nota.id_nota);
        itens->Open();
        // One block per service item; a note with three items gets three INCLUIRSERVICO and
        // SALVARSERVICO pairs.
        for (itens->First(); !itens->Eof(); itens->Next()) {
            nota.NFe.Add("INCLUIRSERVICO");
            escreverCamposTX2(nota.NFe, *itens);
            nota.NFe.Add("SALVARSERVICO");
        }
        incluirEmailsNFSe(nota);
    }
    // Must stay last, after both branches, since it receives the note with its complete text.
    gravarTX2NFe(nota);
}
