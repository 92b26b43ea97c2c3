# Sourced by the benchmark scripts: makes the shared test corpus once, into build/corpus.
corpus_tools=$(cd "$root/../shared/corpus" 2>/dev/null && pwd) || {
  echo "the corpus generator is expected in ../shared/corpus" >&2
  exit 1
}

corpus_folder() {
  local folder="$root/build/corpus/full"
  if [ ! -f "$folder/MANIFEST.tsv" ]; then
    "$root/scripts/install-deps.sh"
    echo "making the corpus (a few minutes, once)..." >&2
    bash "$corpus_tools/make-corpus.sh" "$folder" >&2
  fi
  echo "$folder"
}

small_corpus_folder() {
  local full folder="$root/build/corpus/small"
  full=$(corpus_folder)
  if [ ! -d "$folder" ] || [ -z "$(ls -A "$folder")" ]; then
    bash "$corpus_tools/make-small.sh" "$full" "$folder" >&2
  fi
  echo "$folder"
}
