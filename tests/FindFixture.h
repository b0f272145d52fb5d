#pragma once

#include <QString>
#include <QStringList>

// An uneven level: the man at the top left, the box pushed down then left onto the goal.
inline const QStringList hook{"#####", "#@  #", "# $ #", "#.  #", "#####"};
inline const QString hookSolution = QStringLiteral("rDrdL");

// The library of the table: the hook as stored, turned, mirrored, with a box on a goal where
// its solution never goes, and with a wall on a cell its solution walks; and a corridor.
inline const char* const fixture = R"(Hook
#####
#@  #
# $ #
#.  #
#####

Hook turned
#####
#. @#
# $ #
#   #
#####

Hook mirrored
#####
#  @#
# $ #
#  .#
#####

Hook with a box on a goal
#####
#@ *#
# $ #
#.  #
#####

Hook walled
#####
#@  #
# $##
#.  #
#####

Corridor
#######
#@ $ .#
#######

No man
#####
# $.#
#####
)";
