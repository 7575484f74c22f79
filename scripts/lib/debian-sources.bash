# Fetching Debian's source packages for the Windows builds, sourced by the scripts that build them. With
# source_suite set, the sources are those of that release rather than the newest that apt serves; a name given
# as NAME/RELEASE names its release itself.
source_suite=${source_suite:-}

# What apt-get source is asked for.
source_request() {
    [[ $1 == */* ]] && echo "$1" || echo "$1${source_suite:+/$source_suite}"
}

# Prints "name version" for each source package named, as apt-get source would fetch it. One call asks for all,
# since each reads the whole index.
source_versions() {
    local requests=() name dsc listing
    for name; do
        requests+=("$(source_request "$name")")
    done
    listing=$(apt-get source --print-uris -qq "${requests[@]}" | grep -o "[^ ]*\.dsc ")
    for name; do
        name=${name%%/*}
        dsc=$(grep -m 1 "^${name}_" <<<"$listing")
        [[ -n $dsc ]] || {
            echo "apt serves no source of $name: run scripts/setup windows, which makes the root with Debian's source entries" >&2
            exit 1
        }
        dsc=${dsc%.dsc }
        echo "$name ${dsc#*_}"
    done
}

# fetch_source NAME[/RELEASE] SCRATCH LOG: unpacks source package NAME into SCRATCH/src/NAME with Debian's patches
# applied. Every file that apt lists for it must arrive and match the digest of the signed index, checked once
# more here: a source built from part of its files would be cached as if it were the whole.
fetch_source() {
    local request name=${1%%/*} scratch=$2 log=$3
    request=$(source_request "$1")
    local uris=$scratch/$name.uris
    mkdir -p "$scratch/fetch/$name" "$scratch/src"
    (
        cd "$scratch/fetch/$name"
        apt-get source --print-uris -qq "$request" >"$uris"
        grep -q "\.dsc " "$uris" || {
            echo "apt lists no source of $request; run scripts/setup windows again, which makes the root with Debian's source entries" >&2
            exit 1
        }
        apt-get source --download-only -qq "$request" >>"$log" 2>&1 || true
        local missing=() file
        while read -r _ file _ digest; do
            if [[ ! -f $file ]]; then
                missing+=("$file")
            elif ! echo "${digest#SHA256:}  $file" | sha256sum --check --quiet --status; then
                missing+=("$file (its digest is not that of Debian's index)")
            fi
        done <"$uris"
        if ((${#missing[@]})); then
            tail -n 5 "$log" >&2
            for file in "${missing[@]}"; do
                echo "apt did not give the source file $file of $name" >&2
            done
            echo "Nothing of $name was built or kept; run scripts/setup windows again" >&2
            exit 1
        fi
        # Its words are kept, as a build's are, should the unpacking or a patch fail.
        quietly dpkg-source -x ./*.dsc tree
    ) || return 1
    mv "$scratch/fetch/$name/tree" "$scratch/src/$name"
    rm -rf "$scratch/fetch/$name"
}
