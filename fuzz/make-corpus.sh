#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/. The seeds are the
# project's own small files: valid ones and a few damaged on purpose. Run again after
# changing a seed; findings of fuzz.sh are added to these folders by hand, under their own
# names, once they are fixed.
set -euo pipefail
cd "$(dirname "$0")/corpus"

seed() {  # seed <target> <name> <printf format> [args...]
    local target=$1 name=$2
    shift 2
    mkdir -p "$target"
    # shellcheck disable=SC2059
    printf "$@" >"$target/$name"
}

header=''
for i in 1 2 3 4 5 6 7 8 9; do header+="; header line $i\r\n"; done
player='       1        100 100 100 100 100 100 100 100 Ann_Player                    \r\n'
computer='       2         90  91  92  93  94  95  96  97 Bob_Computer                  \r\n'
calendar='2\r\nSeason of the fuzz targets\r\n    Marlboro 500         michigan    28    50     60     1    2   NW\r\n    Detroit GP           detroit     26    45     55     2    3   SE\r\n'

# korvant.ini: race byte, path length, path.
seed state_file race1 '\x51\x0csim\\indy.exe'
seed state_file race2 '\x52\x0csim\\indy.exe'
seed state_file race-zero '\x50\x0csim\\indy.exe'
seed state_file season-over '\x54\x0csim\\indy.exe'
seed state_file short-path '\x51\x05sim\\i'
seed state_file long-length '\x51\xffsim\\indy.exe'
seed state_file two-bytes '\x51\x00'
seed state_file no-car-set '\x51\x0dsim2\\indy.exe'

# korvant.cal after the race byte of korvant.ini.
seed calendar race1 "\\x51$calendar"
seed calendar race2 "\\x52$calendar"
seed calendar race-zero "\\x50$calendar"
seed calendar too-many '\x51120\r\ntitle\r\n'
seed calendar short-line '\x512\r\ntitle\r\n    Marlboro 500         michigan\r\n'
seed calendar unknown-track '\x512\r\ntitle\r\n    Marlboro 500         ..\\..\\etc  28    50     60     1    2   NW\r\n'
seed calendar lf-only '\x511\ntitle\n    Marlboro 500         michigan    28    50     60     1    2   E\n'

# drivers2.txt.
seed roster plain "$header$player$computer"
seed roster short-lines "$header\r\n       3  5\r\n"
seed roster no-line-end "$header$player       2         90  91"
seed roster ctrl-z "$header$player\x1a$computer"
seed roster high-ratings "$header       1        999 999 999 999 999 999   9  -5 Ann\r\n"

# DAT archives: count, 27-byte entries (word 5, length twice, 13-byte name, offset), data.
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { printf '%s%s' "$(le16 $(($1 & 65535)))" "$(le16 $(($1 >> 16 & 65535)))"; }
entry() {  # entry <name> <length> <offset>: the 27 bytes as printf escapes
    local name=$1 pad='' i
    for ((i = ${#name}; i < 13; i++)); do pad+='\x00'; done
    printf '%s%s%s%s%s%s' "$(le16 5)" "$(le32 "$2")" "$(le32 "$2")" "${name//\\/\\\\}" "$pad" "$(le32 "$3")"
}
seed archive empty '\x00\x00'
seed archive two-members "$(le16 2)$(entry a.txt 3 56)$(entry b 0 59)abc"
seed archive past-end "$(le16 1)$(entry big 255 29)xy"
seed archive leads-outside "$(le16 1)$(entry '..\up' 1 29)z"
seed archive short-directory "$(le16 3)$(le16 5)"
seed archive exact-block "$(le16 1)$(entry block 16384 29)$(head -c 16384 /dev/zero | tr '\0' 'k')"

# PCK lists: archive name, count, member names.
seed list three 'set.dat\r\n3\r\na.txt\r\nCAR.3DO\r\nb\r\n'
seed list blank-lines 'set.dat\r\n2\r\n\r\n  a.txt\r\n\r\n\tb  \r\n'
seed list missing-member 'set.dat\r\n2\r\na.txt\r\nnothere\r\n'
seed list bad-count 'set.dat\r\n-1\r\n'
seed list long-first-line 'a-very-long-archive-name.dat\r\n1\r\na.txt\r\n'
seed list cr-only 'set.dat\r3\ra.txt\rCAR.3DO\rb\r'
seed list itself 'set.dat\r\n1\r\nset.pck\r\n'

# m-forge.ini, then four zero bytes and drivers2.txt.
seed mforge_ini fixed-roster "       1        120 120 120 120 120 120 120 120 New_Player\r\n"
seed mforge_ini with-roster "       1        120 120 120 120 120 120 120 120 New_Player\r\n\\x00\\x00\\x00\\x00$header$player$computer"
seed mforge_ini no-line-end '       1        120 120 120 120 120 120 120 120 New_Player'
seed mforge_ini short-roster "new line\r\n\\x00\\x00\\x00\\x00$header"
seed mforge_ini empty ''

# The scoring's files for race 3 at "indy" (names from column 5 or 4 or 20, values at fixed
# columns), and a saved game.
col() {  # col <text> <column> <value>: the text padded with blanks to the column, then the value
    printf '%-*s%s' "$2" "$1" "$3"
}
seed qual_stn speed "Qualifying results\r\n$(col "$(col ' 1' 5 'Bo Racer')" 49 205.1)\r\n$(col "$(col ' 2' 5 'Ann Player')" 49 201.5)\r\n"
seed qual_stn time "Qualifying results  Time\r\n$(col "$(col ' 1' 5 'Ann Player')" 47 ' 0:40.125')\r\n"
seed qual_stn no-player "Qualifying results\r\n$(col "$(col ' 1' 5 'Bo Racer')" 49 205.1)\r\n"
seed qual_txt speeds "$(col "$(col ' 1' 4 'Al Unser')" 27 221.4)\r\n$(col "$(col ' 2' 4 'Bo Racer')" 27 219.9)\r\n$(col "$(col ' 3' 4 'Cy Third')" 27 218.0)\r\n"
seed qual_txt one-driver "$(col "$(col '12' 4 'Cy Third')" 27 '-1e39')\r\n"
seed qual_txt names-only ' 1  Al\r\n 2  Al Unser Bo Racer Cy Third\r\n'
mkdir -p racesave
head -c 4500 /dev/zero | tr '\0' '\001' >racesave/ones
head -c 900 /dev/zero | tr '\0' '\377' >racesave/short
printf '' >racesave/empty
result() {  # result <finish> <car> <start> <name> <laps> <led>: one line, CR LF after it
    col "$(col "$(col "$(col "$(col " $1" 5 "#$2")" 9 "$3")" 20 "$4")" 54 "$5")" 60 "$6"
    printf '  Running'
}
seed race_stn four "\t\t\tRace results:\r\n\r\nPos  # Car  Start\r\n$(result 1 3 2 'Bo Racer' 200 120)\r\n$(result 2 12 1 'Ann Player' 200 60)\r\n$(result 3 5 3 'Al Unser' 199 20)\r\n$(result 4 7 4 'Cy Third' 150 0)\r\n"
seed race_stn tie "$(result 1 3 1 'Bo Racer' 200 50)\r\n$(result 2 12 2 'Ann Player' 200 50)\r\n"
seed race_stn hash-only '#\r\n# \r\n#12\r\n'
seed points two-races '45   3  Bo Racer                  400   150   2  1  1  2  2  1  2 \r\n40   12 Ann Player                400   90    2  1  0  2  2  1  2 \r\n20   9  Dee Gone                  180   0     1  0  0  0  1  7  7 \r\n'
seed points blank-line '\r\n45   3  Bo Racer                  400   150   2  1  1  2  2  1  2 \r\n'
seed points long-name '1    1  A_very_long_driver_name_beyond_25 1 1 1 1 1 1 1 1 1\r\n'

# The qualifying report korvant writes (NNqual_r.stn), in both modes, and one cut short.
gridrow() {  # gridrow <position> <name> <values>: a grid line as the report writes it
    printf '%-2d     %-25s              %s' "$1" "$2" "$3"
}
speedheader='Pos.  Driver                                qual_speed    qual_time\r\n---------------------------------------------------------------------\r\n'
timeheader='Pos.  Driver                                qual_time\r\n-----------------------------------------------------\r\n'
# A session's put-back record: the options block, the roster and its backup.
seed session_record race 'korvant session 1\nlabel race session of race 03\nfile b 0 15 3\nc:\\gameopts.cfgabc\nfile w 1 15 2\nc:\\drivers2.txtok\nfile a 0 15 0\nc:\\drivers2.rnd\nend\n'
seed session_record cut 'korvant session 1\nlabel race session of race 03\nfile b 0 14 3\nc:\\gameopts'
seed qual_report speed "\t\tQualifying order in Race No 03 at indy track\r\n\r\n$speedheader$(gridrow 1 'Bo Racer' '200.000       36.000')\r\n$(gridrow 2 'Ann Player' ' 99.500       40.000')\r\n"
seed qual_report time "\t\tQualifying order in Race No 03 at indy track\r\n\r\n$timeheader$(gridrow 1 'Ann Player' ' 60.500')\r\n$(gridrow 2 'A2345678901234567890123456789' ' 69.536')\r\n"
seed qual_report no-rows "\t\tQualifying order in Race No 03 at indy track\r\n\r\n$timeheader"

# goNN.bat: race batch files, everyday and hostile (each run in a drive of its own).
seed batch everyday '%s' $'@echo off\r\nrem race 1\r\nmip01.exe fast\r\nattrib -r drivers2.txt\r\ncopy a.txt drivers2.txt\r\ncopy *.txt ..\\..\\sub\r\nren a.txt a.old\r\ndel *.old\r\nif exist drivers2.txt echo ok > done.txt\r\n'
seed batch ways-out '%s' $'del ..\\..\\..\\*.txt\r\ncd ..\\..\\..\\..\r\ndel *.txt\r\ncd \\etc\r\ncopy c:\\etc\\passwd stolen.txt\r\necho hi > out\\planted.txt\r\ncopy abs stolen2.txt\r\ncopy a.txt abs\r\ndel out\\*.*\r\nd:\r\nsh -c "touch x"\r\nfind ..\\..\\.. -delete\r\ntool\r\n'
seed batch control '%s' $'@echo off\r\nif "%1"=="" goto none\r\n: none\r\nfor %%f in (*.txt sub\\*.*) do type %%f\r\nchoice /c:yn /t:n,1 Go\r\nif errorlevel 2 goto end\r\ncall go01.bat again\r\n:end\r\necho y|del ..\\..\\sub\r\ntype a.txt > nul\r\ncopy a.txt+drivers2.txt con\r\n'
seed batch loop '%s' $':again\r\ncopy a.txt b.txt\r\ngoto again\r\n'
seed batch restart '%s' $'echo %0 >> count.txt\r\n%0\r\n'

# A season folder for korvant-page: korvant.cal, korvant.ini's race byte, the roster, race 1's
# NNrace.stn, NNqual_r.stn and NNstand.stn, then korvant.pts, between lines "|||".
rosterhead=''
for i in 1 2 3 4 5 6 7 8 9; do rosterhead+="; $i\r\n"; done
calendar='2\r\nSeason\r\n    Bench 500            michigan    33    90    100   10    10  N\r\n    Bench 200            detroit     33    90    100   10    10  N\r\n'
results=' 1   #12  1         Ann Player                    200   120\r\n 2   #3   3         Bo Racer                      200   80\r\n'
database='23   12 Ann Player                200   120   1  1  1  1  1  1  1 \r\n16   3  Bo Racer                  200   80    1  0  0  1  1  2  2 \r\n'
seed season_page one-race "$calendar|||\nR|||\n$rosterhead$player|||\n$results|||\n|||\n|||\n$database"
seed season_page empty ''
seed season_page damaged '1\r\n|||\n|||\n|||\n\0\0\0|||\n|||\n|||\n\r\r\r'

# korvant.rul: the example league's rules, every setting, and lines that are wrong.
seed league_rules example '; example\r\npoints = 10 6 4 3 2 1\r\npole bonus = 1\r\nmost laps led bonus = 2\r\ncount = best 3\r\ntie-break = countback\r\npenalty = 2, Ann Able, 5 points, Contact\r\n'
seed league_rules every-setting 'points = 25 18 15 12 10 8 6 4 2 1\r\nlap led bonus = 1\r\ncount = drop worst 1\r\ntie-break = countback, best finish, database\r\nminimum starts = 2\r\npenalty = 1, Cy Cole, 2 places, Blocking, twice\r\n'
seed league_rules wrong-lines 'points = 10 x\r\ncount = best\r\npoints = 1\r\npenalty = 1, Cy Cole\r\nno equals\r\n'
