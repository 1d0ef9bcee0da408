/*
 * Supplies the fixed texts of the web driver in Portuguese, Spanish or English, chosen anew on
 * each call by the language number passed in. The texts are literals held side by side per
 * language, and the functions keep no state between calls, so they can be called in any order.
 * Single phrases go through one small chooser, while button captions choose a whole table first
 * and then index it. Results are returned as new strings or a new JSON object, so a caller owns
 * what it gets.
 */
#include "platform/ui/web/WebWords.h"

using nlohmann::json;

namespace vs::ui::web {

namespace {

// Portuguese is the fallback: 2 gives Spanish, 3 English, and every other number, such as 0 or 7,
// Portuguese. The arguments must come in the order pt, es, en; a swap compiles and shows the wrong
// language. The pointer returned is one of those passed in, here string literals that live as long
// as the program.
const char* Pick(int language, const char* pt, const char* es, const char* en) {
    return language == 2 ? es : language == 3 ? en : pt;
}

}  // namespace

std::string ButtonCaption(TMsgDlgBtn b, int language) {
    // The button's numeric value is the index, so the twelve captions must keep the order of
    // TMsgDlgBtn in all three tables. A button added to the enumeration needs a caption at the
    // same position in each.
    static const char* const pt[] = {"&Sim", "&Não", "OK", "Cancelar", "&Abortar", "&Repetir", "&Ignorar",
                                     "&Todos", "N&ão para todos", "S&im para todos", "A&juda", "&Fechar"};
    static const char* const es[] = {"&Sí", "&No", "Aceptar", "Cancelar", "&Anular", "&Reintentar", "&Omitir",
                                     "&Todos", "N&o a todos", "S&í a todos", "A&yuda", "&Cerrar"};
    static const char* const en[] = {"&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore",
                                     "&All", "N&o to All", "Yes to &All", "&Help", "&Close"};
    // The same fallback as in Pick, applied to whole tables. With language 2, index 2 gives
    // "Aceptar"; with language 0 it gives the Portuguese "OK".
    const char* const* t = language == 2 ? es : language == 3 ? en : pt;
    // There is no range check: b must lie between 0 and 11.
    return t[b];
}

json Words(int language) {
    struct Word {
        const char* key;
        const char* pt;
        const char* es;
        const char* en;
    };
    // Months and days are single comma-separated strings read by position, January and Sunday
    // first, so each language needs exactly 12 and 7 entries. The texts must stay UTF-8, since
    // nlohmann::json throws by default when it serializes anything else.
    static const Word words[] = {
        {"ok", "OK", "Aceptar", "OK"},
        {"cancel", "Cancelar", "Cancelar", "Cancel"},
        {"copies", "Cópias", "Copias", "Copies"},
        {"pages", "Páginas", "Páginas", "Pages"},
        {"printer", "Impressora", "Impresora", "Printer"},
        {"all", "Todas", "Todas", "All"},
        {"from", "de", "de", "from"},
        {"to", "até", "a", "to"},
        {"file", "Arquivo", "Archivo", "File"},
        {"open", "Abrir a lista de notas de entrada", "Abrir la lista de notas de entrada", "Open the list of inbound invoices"},
        {"busy", "Processando...", "Procesando...", "Working..."},
        {"close", "Fechar", "Cerrar", "Close"},
        {"calendar", "Calendário", "Calendario", "Calendar"},
        {"today", "Hoje", "Hoy", "Today"},
        {"months", "janeiro,fevereiro,março,abril,maio,junho,julho,agosto,setembro,outubro,novembro,dezembro",
         "enero,febrero,marzo,abril,mayo,junio,julio,agosto,septiembre,octubre,noviembre,diciembre",
         "January,February,March,April,May,June,July,August,September,October,November,December"},
        {"days", "D,S,T,Q,Q,S,S", "D,L,M,X,J,V,S", "S,M,T,W,T,F,S"},
        {"dateFormat", "dd/mm/aaaa", "dd/mm/aaaa", "dd/mm/yyyy"},
        {"noAnswer", "O servidor não respondeu", "El servidor no respondió", "The server did not answer"},
    };
    // Kept apart from the words because "ok" and "close" are keys in both tables: in Portuguese
    // "ok" is "OK" as a word but "Confirmar" as a glyph.
    static const Word glyphs[] = {
        {"search", "Pesquisar", "Buscar", "Search"},
        {"first", "Primeiro", "Primero", "First"},
        {"prior", "Anterior", "Anterior", "Previous"},
        {"next", "Próximo", "Siguiente", "Next"},
        {"last", "Último", "Último", "Last"},
        {"add", "Adicionar", "Agregar", "Add"},
        {"remove", "Excluir", "Eliminar", "Delete"},
        {"edit", "Alterar", "Modificar", "Edit"},
        {"register", "Cadastrar", "Registrar", "Register"},
        {"clear", "Limpar", "Limpiar", "Clear"},
        {"print", "Imprimir", "Imprimir", "Print"},
        {"save", "Gravar", "Grabar", "Save"},
        {"refresh", "Atualizar", "Actualizar", "Refresh"},
        {"export", "Exportar", "Exportar", "Export"},
        {"view", "Visualizar", "Visualizar", "View"},
        {"send", "Enviar", "Enviar", "Send"},
        {"ok", "Confirmar", "Confirmar", "Confirm"},
        {"close", "Fechar", "Cerrar", "Close"},
        {"checkall", "Selecionar Todos", "Seleccionar Todos", "Select All"},
        {"uncheckall", "Desmarcar Todos", "Desmarcar Todos", "Clear All"},
        {"invert", "Inverter Seleção", "Invertir Selección", "Invert Selection"},
    };
    json out = json::object();
    for (const Word& w : words) out[w.key] = Pick(language, w.pt, w.es, w.en);
    json g = json::object();
    for (const Word& w : glyphs) g[w.key] = Pick(language, w.pt, w.es, w.en);
    // Stored last under its own key, so a word with the key "glyphs" would be overwritten here.
    out["glyphs"] = std::move(g);
    return out;
}

std::string RefusalText(Refusal why, int language) {
    // Without a default label, compilers that check switches over enumerations can warn when a new
    // Refusal has no text.
    switch (why) {
        case Refusal::Gone:
            return Pick(language, "Este controle não está mais na tela.", "Este control ya no está en la pantalla.",
                        "This control is no longer on the screen.");
        case Refusal::Disabled:
            return Pick(language, "Este controle está desabilitado.", "Este control está deshabilitado.", "This control is disabled.");
        case Refusal::Behind:
            return Pick(language, "Outra janela está na frente desta.", "Otra ventana está delante de esta.",
                        "Another window is in front of this one.");
        case Refusal::ReadOnly:
            return Pick(language, "Este campo não pode ser alterado.", "Este campo no se puede modificar.", "This field cannot be changed.");
        case Refusal::BoxOpen:
            return Pick(language, "Responda primeiro à mensagem na tela.", "Responda primero al mensaje en pantalla.",
                        "Answer the message on the screen first.");
        case Refusal::TooLong:
            return Pick(language, "O texto é longo demais para este campo.", "El texto es demasiado largo para este campo.",
                        "The text is too long for this field.");
        case Refusal::NoFile:
            return Pick(language, "Escolha um arquivo.", "Elija un archivo.", "Choose a file.");
        case Refusal::OneFile:
            return Pick(language, "Escolha apenas um arquivo.", "Elija solo un archivo.", "Choose only one file.");
        case Refusal::FileMissing:
            return Pick(language, "O arquivo escolhido não foi recebido. Envie-o de novo.",
                        "El archivo elegido no se recibió. Envíelo de nuevo.", "The chosen file did not arrive. Send it again.");
        case Refusal::NoFileName:
            return Pick(language, "Informe o nome do arquivo.", "Indique el nombre del archivo.", "Give the file a name.");
        case Refusal::NoPrinter:
            return Pick(language, "Escolha uma impressora da lista.", "Elija una impresora de la lista.", "Choose a printer of the list.");
        case Refusal::Copies:
            // The limits are only written out here; they must agree with the range the copies are
            // checked against.
            return Pick(language, "O número de cópias vai de 1 a 999.", "El número de copias va de 1 a 999.",
                        "The number of copies goes from 1 to 999.");
        case Refusal::Ended:
            return Pick(language, "A sessão foi encerrada. Entre novamente.", "La sesión terminó. Ingrese de nuevo.",
                        "The session has ended. Log in again.");
        // Leaves the switch for the general sentence below, which also serves a value outside the
        // enumeration and gives no reason.
        case Refusal::Request:
            break;
    }
    return Pick(language, "Este pedido não pôde ser atendido agora.", "Esta solicitud no se pudo atender ahora.",
                "This request could not be done now.");
}

std::string NotTakenText(const std::string& value, const std::string& where, int language) {
    // The middle fragments carry their own trailing space, and value and where go in unchanged:
    // "abc" and "Código" in Spanish give "'abc' no fue aceptado en Código."
    return "'" + value + "' " + Pick(language, "não foi aceito em ", "no fue aceptado en ", "was not taken in ") + where + ".";
}

}  // namespace vs::ui::web
