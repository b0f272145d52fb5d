// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "collection/Collection.h"

#include <QString>

// Why a collection holds no snapshot to replay, in a user's words, as every command says it
// ("no level with a solution"); empty when it holds one.
QString noSolutionReason(const SokCollection& collection);
