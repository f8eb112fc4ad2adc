// A shimmering rainbow film over a prismatic card picture: bands that drift with `phase`, as
// strong as `strength`, with a bright flare while `burst` is above 0.
uniform float phase = 0.0;
uniform float strength = 0.88;
uniform float burst = 0.0;

vec3 spectrum(float t) {
    return 0.5 + 0.5 * cos(6.28318 * (t + vec3(0.0, 0.33, 0.67)));
}

void main() {
    vec4 base = texture(TEXTURE, UV) * COLOR;
    float t = UV.x * 0.9 + UV.y * 0.55 + phase * 0.22;
    vec3 film = spectrum(t);
    float sparkle = pow(max(0.0, sin((UV.x - UV.y) * 28.0 + phase * 3.0)), 24.0);
    float luminance = dot(base.rgb, vec3(0.299, 0.587, 0.114));
    float cover = (0.06 + 0.12 * luminance + 0.22 * sparkle) * strength;
    float flare = burst * (1.0 - smoothstep(0.0, 0.35, abs(UV.y - (1.0 - burst))));
    vec3 rgb = mix(film, vec3(1.0), clamp(flare, 0.0, 1.0));
    float alpha = clamp(cover + flare * 0.7 + burst * 0.15, 0.0, 1.0) * base.a;
    FRAG_COLOR = vec4(rgb, alpha);
}
