#pragma once

namespace vx {

// Registers the bill of raw materials, production entry, product copy and product label
// forms and their lookup list in the form registry. Called by registraFormulariosCatalogo().
void registraFormulariosComposicao();

} // namespace vx
