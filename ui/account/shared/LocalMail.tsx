// On a writer's own machine there is no mail server: the service inside the
// application keeps its messages, and the page shows the link instead. A
// standalone service does not answer, and then nothing is shown.
import { useEffect, useState } from 'react';
import { site } from '../../service/calls';

export interface LocalMessage {
  subject: string;
  link: string;
}

/** The newest message of `kind` to the address, when the service shows one. */
export async function localMessage(email: string, kind: string): Promise<LocalMessage | null> {
  try {
    const reply = await site.localMail(email);
    const message = Array.isArray(reply?.messages) ? reply.messages.find((m) => m?.kind === kind) : undefined;
    if (!message || typeof message.link !== 'string' || typeof message.subject !== 'string') return null;
    // Only a link into this application is offered.
    if (!/^(app:\/\/main|https?:\/\/[^/]+)\/(verify-email|reset-password)\?token=/.test(message.link)) return null;
    const url = new URL(message.link);
    return { subject: message.subject, link: url.pathname + url.search };
  } catch {
    return null;
  }
}

export function LocalMailNotice({ email, kind, version = 0 }: { email: string; kind: 'verification' | 'reset'; version?: number }) {
  const [message, setMessage] = useState<LocalMessage | null>(null);
  useEffect(() => {
    let live = true;
    if (email !== '') void localMessage(email, kind).then((m) => live && setMessage(m));
    return () => {
      live = false;
    };
  }, [email, kind, version]);
  if (!message) return null;
  return (
    <section className="local-mail" aria-labelledby="local-mail-title" data-testid="local-mail">
      <h2 id="local-mail-title">There is no mail server on this computer</h2>
      <p>
        Vorlith keeps its accounts on this computer and cannot send e-mail, so the message is shown here instead: “{message.subject}”.
      </p>
      <a href={message.link} className="local-mail-link">
        {kind === 'verification' ? 'Open the verification link' : 'Open the password reset link'}
      </a>
    </section>
  );
}
