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
# applied. apt checks every file against the digests of the signed index, and so does this, once more, so that
# nothing partial slips through. Where apt serves only the upstream tarball, that tarball alone is used.
fetch_source() {
    local request name=${1%%/*} scratch=$2 log=$3
    request=$(source_request "$1")
    local uris=$scratch/$name.uris
    mkdir -p "$scratch/fetch/$name" "$scratch/src"
    (
        cd "$scratch/fetch/$name"
        apt-get source --print-uris -qq "$request" >"$uris"
        apt-get source --download-only -qq "$request" >>"$log" 2>&1 || true
        while read -r _ file _ digest; do
            [[ -f $file ]] || continue
            echo "${digest#SHA256:}  $file" | sha256sum --check --quiet || {
                echo "The source $file of $name does not match Debian's index; run the build again" >&2
                exit 1
            }
        done <"$uris"
        if compgen -G "*.dsc" >/dev/null && compgen -G "*.debian.tar.*" >/dev/null; then
            dpkg-source -x ./*.dsc tree >>"$log" 2>&1
        else
            local orig
            orig=$(compgen -G "*.orig.tar.*" | head -n 1) || {
                echo "apt served no source tarball of $name" >&2
                exit 1
            }
            mkdir tree
            tar -xf "$orig" -C tree --strip-components=1
        fi
    )
    mv "$scratch/fetch/$name/tree" "$scratch/src/$name"
    rm -rf "$scratch/fetch/$name"
}
