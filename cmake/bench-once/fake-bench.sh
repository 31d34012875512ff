#!/bin/sh
# A benchmark of one row that breaks as SV_FAKE_BENCH says: "crash" (a
# segmentation fault) or "error" (the row reports an error, the run exits 0).
if [ "$1" = "--benchmark_list_tests=true" ]; then
  echo "BM_Fake/1/iterations:1"
  exit 0
fi
if [ "$SV_FAKE_BENCH" = crash ]; then
  kill -SEGV $$
fi
echo "BM_Fake/1/iterations:1      ERROR OCCURRED: 'the command reported: no'"
