#pragma once
// The only place where the engine touches a data source: every read of rows goes through
// these few calls.

#include "core/db/fontedados.h"

namespace vx::rel {

// Open and holding rows or not; a closed source counts as having no rows.
inline bool FonteAtiva(const db::FonteDados *f) { return f && f->ativa(); }
inline void VaiPrimeiro(db::FonteDados *f) { f->primeiro(); }
inline void VaiProximo(db::FonteDados *f) { f->proximo(); }
inline bool NoFim(const db::FonteDados *f) { return f->fimDados(); }
// Values of the current row; null / empty when the source is closed or past its rows.
inline QVariant ValorDoCampoDe(const db::FonteDados *f, const QString &campo)
{
    return FonteAtiva(f) && !f->fimDados() ? f->valorCampo(campo) : QVariant();
}
inline QString TextoDoCampoDe(const db::FonteDados *f, const QString &campo)
{
    return FonteAtiva(f) && !f->fimDados() ? f->textoCampo(campo) : QString();
}

} // namespace vx::rel
