#pragma once
// Packed rows put in the order the server gives them for an ORDER BY on columns, so that a
// select of many rows is read in the table's stored order and sorted here, by its few
// columns of the order, instead of the server sorting whole rows with every column read.
//
// Columns compare as the server compares them: texts (UTF-8, the binary collation) byte by
// byte, the shorter one taken as padded with blanks (trailing blanks make no difference);
// integers, fixed-point numbers and dates by value.  Nulls come first going up and last going
// down.  Rows of the same values keep the order of their places in the table.

#include "core/db/campo.h"
#include "core/db/conjunto_linha.h"
#include "core/db/linhas_em_blocos.h"

#include <cstdint>
#include <vector>

namespace vx::db {

struct ParteOrdemLinha
{
    int slot = 0;   // the field's place in the packed row
    bool desc = false;
};

// The rows' places in their table, one a row, in the rows' blocks of memory (hundreds of
// thousands on a read to a list's end).
using PosicoesDasLinhas = LinhasEmBlocos<uint64_t>;

// Whether a field of kind t can be a part of the order.
bool OrdenavelNoPrograma(TipoCampo t);

// The order of `linhas` (their indices) by `partes`, then by `posicoes` (one a row).  tipos
// describes the n fields of each row; every part's field must be OrdenavelNoPrograma, and
// there is at least one part.
std::vector<uint32_t> OrdemDasLinhas(const LinhasEmBlocos<LinhaCompacta> &linhas, const PosicoesDasLinhas &posicoes,
                                     const TipoCampo *tipos, int n, const std::vector<ParteOrdemLinha> &partes);

// The same by every part's rank among the values it takes, the ranks and the row's index
// packed in 64 bits and sorted by their bits, the rows of the same values kept in the order
// of their indices: true with `ordem` set when the rows' places rise with their indices (a
// table read in its stored order) and the ranks fit; false otherwise, `ordem` untouched.
// OrdemDasLinhas tries it first.
bool OrdemPorPostos(const LinhasEmBlocos<LinhaCompacta> &linhas, const PosicoesDasLinhas &posicoes,
                    const TipoCampo *tipos, int n, const std::vector<ParteOrdemLinha> &partes, std::vector<uint32_t> &ordem);

// The record number a DB_KEY of a table names (its eight bytes as the server gives them).
uint64_t PosicaoDoDbKey(const unsigned char *chave);

} // namespace vx::db
