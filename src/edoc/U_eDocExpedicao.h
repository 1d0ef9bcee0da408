#pragma once
// The expedition file of an outbound note in the customer's own layout, shared by both
// e-document managers: the data query of the layout's fields, the writers of each format
// (text "F", "P", "I", "T", CSV "E", JSON "J"), and the notice that mails the file.
//
// A layout's field names (CAMPO) are columns of the expedition view; they are taken into the
// query only as plain column names of the available-fields list, and the field descriptions,
// which name the file's columns, never enter the SQL at all. A value never carries the file's
// separator, so the customer's reader cannot shift columns.

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Variant.h"
#include "platform/ui/Types.h"

class TComponent;
class TDataSet;
class TQuery;

// One column of the file: its name (the field's description) and its mask or fixed text.
struct TColunaExpedicao {
    std::string nome;
    std::string formato;
};

namespace expedicao {

// "SELECT" of the fields over the expedition view for :ID_NOTA_FISCAL; raises when a field is not
// a plain column name.
std::string sqlArquivoExpedicao(const std::vector<std::string>& campos);

// The database's formatting of a number by a mask (decimal comma when the mask writes one) and of
// a date-time text by a date mask.
std::string formatarNumeroMascara(const std::string& mascara, const Variant& valor);
std::string formatarDataMascara(const std::string& valor, const std::string& mascara);
// The value padded with blanks, or cut, to the mask's length (one blank for an empty value).
std::string completarTextoBanco(const std::string& mascara, const Variant& valor);

struct TOpcoesTexto {
    // In "T" files a Null number under a "9" mask is a blank in every column (false: only in
    // the first one).
    bool regraNulaTodasColunasT = true;
};

// Writes the rows of dados from the current one; columns are the dataset's in order, named
// and masked by colunas. "F", "P", "I" and "T" are text lines; any other letter gives an empty file.
void gravarArquivoLayoutTexto(TDataSet& dados, const std::vector<TColunaExpedicao>& colunas, const std::string& tipo,
                              const std::string& arquivo, const TOpcoesTexto& opcoes = {});
void gravarArquivoLayoutCSV(TDataSet& dados, const std::vector<TColunaExpedicao>& colunas, const std::string& arquivo);
void gravarArquivoLayoutJSON(TDataSet& dados, const std::vector<TColunaExpedicao>& colunas, const std::string& arquivo);
// The column being written: its position from 1, " - ", its name.
const std::string& campoLayoutAtual();

// The file extension of a format letter; empty for a letter that writes no file.
std::string extensaoFormato(const std::string& tipo);
// The layout's format letter ("SELECT FORMATO FROM KODRU_VEN.LAYOUT_ARQUIVO_EXP_REC ...").
std::string formatoLayoutArquivo(double id_layout);
// The layout's columns in their order: description and mask.
std::vector<TColunaExpedicao> colunasLayout(double id_layout);

}  // namespace expedicao

// The order of the screen's load list (Q_Romaneio) current row; empty without one.
std::string numeroPedidoRomaneio(TComponent& tela);

// The per-note run of a screen: preference and layout checks, the file, its notices.
class TArquivoExpedicao {
public:
    std::function<void(const std::string&, TColor)> log;
    // The order number of the e-mail text (the load list's current row on the screens).
    std::function<std::string()> numeroPedido;

    int FcontrolaExibicaoMSGExpedicao = 0;
    bool vExisteAutoTexto = false;

    // Every row of the selection (ID_NOTA_FISCAL, NUMERO_DOCUMENTO, CODIGO_EMPRESA, NOME_DEST,
    // ID_ENTIDADE_DEST) from the first.
    void enviarArquivoExpedicao(TQuery* selecao);
    // Builds, mails and deletes one note's file; campos is the layout's fields query.
    void gerarArquivoLayoutExpedicao(TDataSet& campos, const std::string& numero, double empresa,
                                     const std::string& nome_dest, double id_layout, double id_nota, double id_entidade);
    // Queues one notice with the file attached.
    void enviarEmailArquivoExpedicao(const std::string& arquivo, const std::string& email, double empresa,
                                     const std::string& numero, const std::string& id_nota);

private:
    void escreve(const std::string& texto, TColor cor) {
        if (log) log(texto, cor);
    }
};
