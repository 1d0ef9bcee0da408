/*
 * Joins PDF files by collecting the pages of every input in one new document and writing that out
 * once. MergePdfFiles keeps each opened source alive until the end, writes to a partial file and
 * only then replaces the output; PdfPageCount shares the same opening step. Errors raised by qpdf
 * are turned into EPdfMergeError with the file's name.
 */
#include "platform/os/PdfMerge.h"

// qpdf 11 warns unless told which PointerHolder transition the code follows (4: none used).
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <exception>
#include <memory>

#include "platform/os/Files.h"

namespace vs::os {

namespace {

std::unique_ptr<QPDF> Open(const std::string& file) {
    if (!FileExists(file)) throw EPdfMergeError("Arquivo PDF não encontrado: " + file);
    auto q = std::make_unique<QPDF>();
    q->setSuppressWarnings(true);
    try {
        q->processFile(file.c_str());
    } catch (const std::exception& e) {
        throw EPdfMergeError("Arquivo PDF inválido: " + file + " (" + e.what() + ")");
    }
    return q;
}

}  // namespace

void MergePdfFiles(const std::vector<std::string>& Inputs, const std::string& Output) {
    if (Inputs.empty()) throw EPdfMergeError("Nenhum arquivo PDF para mesclar em " + Output);
    // The sources must outlive the writer: the output's pages refer to their objects.
    std::vector<std::unique_ptr<QPDF>> sources;
    QPDF out;
    out.setSuppressWarnings(true);
    out.emptyPDF();
    QPDFPageDocumentHelper target(out);
    for (const std::string& file : Inputs) {
        // Outside the try, so that Open's own message is not wrapped in a second one.
        sources.push_back(Open(file));
        try {
            // false appends the page; true would put each one at the front and reverse the order.
            for (auto& page : QPDFPageDocumentHelper(*sources.back()).getAllPages()) target.addPage(page, false);
        } catch (const std::exception& e) {
            throw EPdfMergeError("Não foi possível ler as páginas de " + file + " (" + e.what() + ")");
        }
    }
    // qpdf reads stream data from the sources while writing, so Output stays untouched until the
    // write has ended, even when it is also an input.
    std::string partial = Output + ".parcial";
    try {
        QPDFWriter w(out, partial.c_str());
        w.write();
    } catch (const std::exception& e) {
        std::remove(partial.c_str());
        throw EPdfMergeError("Não foi possível gravar o PDF " + Output + " (" + e.what() + ")");
    }
    DeleteFile(Output);
    if (!RenameFile(partial, Output)) {
        std::remove(partial.c_str());
        throw EPdfMergeError("Não foi possível gravar o PDF " + Output);
    }
}

int PdfPageCount(const std::string& FileName) {
    auto q = Open(FileName);
    // A file can open and still have a damaged page tree, which shows only here.
    try {
        return static_cast<int>(QPDFPageDocumentHelper(*q).getAllPages().size());
    } catch (const std::exception& e) {
        throw EPdfMergeError("Arquivo PDF inválido: " + FileName + " (" + e.what() + ")");
    }
}

}  // namespace vs::os
