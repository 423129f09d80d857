# Prints a summary table without its run time column, for comparing the tables of two runs.
BEGIN { FS = OFS = "\t" }
NR == 1 { for (i = 1; i <= NF; i++) if ($i == "runtime_s") skip = i }
{
  line = ""
  for (i = 1; i <= NF; i++) if (i != skip) line = line (line == "" ? "" : OFS) $i
  print line
}
