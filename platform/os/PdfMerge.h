#pragma once
// PDF files joined into one (qpdf): every page of every input, in the order given.
//
// A failure names its cause and the file it came from (a missing input, a file that is not a
// PDF, an output that cannot be written) as EPdfMergeError; the output is then not left
// half written.

#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"

VS_RTL_EXCEPTION(EPdfMergeError, Exception);

namespace vs::os {

void MergePdfFiles(const std::vector<std::string>& Inputs, const std::string& Output);
// Pages of a PDF file; EPdfMergeError when it cannot be read as one.
int PdfPageCount(const std::string& FileName);

}  // namespace vs::os
