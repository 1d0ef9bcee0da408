#pragma once
// A query of the item routines on the main connection ("Data_Base"), freed on every path.
#include "src/core/U_Consulta.h"

namespace vs::itens {

using vs::dados::Consulta;
using vs::dados::QueryPtr;

}  // namespace vs::itens
