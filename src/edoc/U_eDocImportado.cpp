#include "src/edoc/U_eDocImportado.h"

#include <fstream>
#include <memory>

#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU_Sistema.h"
#include "src/core/U_Consulta.h"

namespace edoc_importado {

using vs::dados::Consulta;
using vs::dados::QueryPtr;
using vs::dados::Txt;

const char* const kSqlNotasDestinadas =
    "SELECT n.id_nota_fiscal, n.codigo_empresa, n.especie, n.nota_entrada, n.chave_acesso_nfe, "
    "NVL(n.codigo_fornecedor, n.codigo_cliente) codigo_cliente_fornecedor, "
    "NVL(f.razao_social, c.razao_social) nome_cliente_fornecedor, n.data_emissao, n.valor_total, "
    "DECODE(n.situacao, 'A', 'Aberta', 'F', 'Fechada', 'C', 'Cancelada', 'R', 'Denegada', 'D', 'Divergencias', "
    "'V', 'Advertencias', 'O', 'Ag. Análise', 'L', 'Análisado', 'Desconhecida') situacao, "
    "'Importação DFe' modo, '-' protocolo, n.usuario, NVL(n.importada, 0) importada "
    "FROM kodru_mat.nota_entrada n, kodru_mat.fornecedor f, kodru_fin.cliente c "
    "WHERE n.id_nota_fiscal = :id_nota_fiscal "
    "AND n.codigo_empresa IN (SELECT ep.codigo_empresa FROM kodru.empresas_permitidas ep) "
    "AND f.codigo_fornecedor(+) = n.codigo_fornecedor AND c.codigo_cliente(+) = n.codigo_cliente";

const char* const kSqlXMLMDeExportados =
    "SELECT chave, arquivo_zip_nome, arquivo_xml FROM kodru_fis.mde_xmlnfe "
    "WHERE chave = :chave AND arquivo_xml IS NOT NULL";

QueryPtr Q_XMLMDeExportados(const std::string& chave) {
    QueryPtr x = Consulta(kSqlXMLMDeExportados);
    x->ParamByName("chave")->SetAsString(chave);
    x->Open();
    return x;
}

void AbreDocumentos(const TStringList& arquivos, bool nfe) {
    AbreArquivo(MesclaPDF(arquivos, std::string(nfe ? "Danfe" : "Dactes") + FormatDateTime("ddmmyyyyhhnnss", Now()) + ".pdf"));
}

bool DocumentoImportado(TQuery* q, const std::string& identificador) {
    return identificador == kIdentificadorNotaEntrada && q && q->Active() && !q->IsEmpty() &&
           q->FieldByName("IMPORTADA")->AsInteger() == 1;
}

void ExportaDocumentoImportado(TDataSet* nota, const std::function<void(const std::string&, TColor)>& log) {
    QueryPtr x = Q_XMLMDeExportados(Txt(nota, "CHAVE_ACESSO_NFE"));
    if (x->IsEmpty()) {
        log("Documento eletrônico ainda não disponibilizado pela Sefaz...", clRed);
        return;
    }
    const std::string nome = Txt(x.get(), "ARQUIVO_ZIP_NOME") + ".xml";
    std::unique_ptr<TSaveDialog, TComponentFree> dlg(new TSaveDialog(nullptr));
    dlg->SetName("SalvarXMLDFe");
    dlg->SetFilter("Xml Files (.xml)|.xml");
    dlg->SetFileName(nome);
    if (!dlg->Execute()) return;
    // the download's own name, in the folder the user chose
    const std::string arquivo = IncludeTrailingPathDelimiter(ExtractFilePath(dlg->FileName())) + nome;
    std::ofstream out(arquivo, std::ios::binary);
    const std::string xml = x->FieldByName("ARQUIVO_XML")->AsString();
    out.write(xml.data(), static_cast<std::streamsize>(xml.size()));
    if (!out) throw Exception("Não foi possível gravar o arquivo " + arquivo);
    log("Documento eletrônico salvo na pasta selecionada...", clGreen);
}

}  // namespace edoc_importado
